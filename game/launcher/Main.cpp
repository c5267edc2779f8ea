// Program entry: the game-wide state, the launcher as the main window, the event loop.
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "game/host/MainUtDX.h"
#include "game/launcher/Media.h"
#include "game/launcher/Menu.h"
#include "game/objects/System.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tobrelle"));
  QApplication::setStyle(QStringLiteral("Fusion"));
  // The dialogs' own buttons and labels ("확인", "취소", "파일 이름") speak Korean like the rest.
  QTranslator korean;
  if (korean.load(QStringLiteral("qtbase_ko"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&korean);
  TSystem system;
  GameSystem = &system;
  int result = 0;
  {
    TMenuForm launcher;
    launcher.RunGameWindow = RunGameWindow;
    launcher.show();
    result = QApplication::exec();
  }
  ShutDownAudio();
  GameSystem = nullptr;
  return result;
}
