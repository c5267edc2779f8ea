// Program entry: the launcher as the main window (it holds the game), the event loop.
#include <cstdio>

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "game/core/CMap.h"
#include "game/host/DataFiles.h"
#include "game/host/MainUtDX.h"
#include "game/host/Media.h"
#include "game/launcher/Menu.h"
#include "game/objects/System.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Qt takes its own options (-platform, -display, ...) out of the list; anything left is not the
  // game's, which takes none.
  const QStringList rest = QApplication::arguments().mid(1);
  if (!rest.isEmpty()) {
    const bool help = rest.front() == QStringLiteral("--help") || rest.front() == QStringLiteral("-h");
    if (!help) std::fprintf(stderr, "mirelon: unknown option \"%s\"\n", rest.front().toLocal8Bit().constData());
    std::fputs("usage: mirelon   (the launcher; it takes Qt's own options, such as -platform, and no others)\n",
               help ? stdout : stderr);
    return help ? 0 : 2;
  }
  QApplication::setApplicationName(QStringLiteral("Tobrelle"));
  QApplication::setStyle(QStringLiteral("Fusion"));
  // Lets the desktop match the windows to the installed menu entry and its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.tobrelle.Tobrelle"));
  // The dialogs' own buttons and labels ("확인", "취소", "파일 이름") speak Korean like the rest.
  QTranslator korean;
  if (korean.load(QStringLiteral("qtbase_ko"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&korean);
  // The built-in stages and the solutions beside the program; an installed program keeps them,
  // with the tunes, the sound and the title picture, in its installation's shared data folder.
  // Files the game writes still go to the current or the chosen folder.
  const std::string data = ChooseDataDirectory(ProgramDirectory(), TOBRELLE_INSTALLED_DATA);
  SetProgramDirectory(data);
  SetDataFolder(data);
  int result = 0;
  {
    TMenuForm launcher;
    launcher.RunGameWindow = RunGameWindow;
    launcher.show();
    result = QApplication::exec();
  }
  ShutDownAudio();
  return result;
}
