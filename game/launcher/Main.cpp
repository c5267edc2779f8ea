// Program entry: the launcher as the main window (it holds the game), the event loop.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "game/core/CMap.h"
#include "game/host/DataFiles.h"
#include "game/host/MainUtDX.h"
#include "game/host/Media.h"
#include "game/launcher/Menu.h"
#include "game/launcher/Signals.h"
#include "game/launcher/Startup.h"
#include "game/objects/System.h"

namespace {

// Qt ends the program with a fatal message when its platform does not start after all (a Wayland
// display without a compositor, a platform that is not installed, a display gone since the check),
// and that message blames the installation. While the application is built, Qt's messages are held
// back: on a fatal one the program prints its own line and exits 1 instead of aborting; otherwise
// they are printed once it is built.
std::mutex HeldLock;
std::string HeldMessages;
std::string AskedPlatform;

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "%s\n", PlatformFailure(AskedPlatform).c_str());
    std::fflush(stderr);
    std::_Exit(1);
  }
  std::lock_guard<std::mutex> lock(HeldLock);
  HeldMessages += qFormatLogMessage(type, context, message).toLocal8Bit().toStdString() + "\n";
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
  switch (ReadEarlyOption(arguments)) {
    case TEarlyOption::Help: std::fputs(UsageText().c_str(), stdout); return 0;
    case TEarlyOption::Version: std::fputs(VersionLine().c_str(), stdout); return 0;
    case TEarlyOption::None: break;
  }
  if (const auto problem = DisplayProblem(arguments, std::getenv, XDisplayAnswers)) {
    std::fprintf(stderr, "%s\n", problem->c_str());
    return 1;
  }
  AskedPlatform = RequestedPlatform(arguments, std::getenv);
  const QtMessageHandler previousHandler = qInstallMessageHandler(HoldMessage);
  QApplication app(argc, argv);
  EndDisplayCheck();
  qInstallMessageHandler(previousHandler);
  {
    std::lock_guard<std::mutex> lock(HeldLock);
    std::fputs(HeldMessages.c_str(), stderr);
  }
  // Qt takes its own options (-platform, -display, ...) out of the list; anything left is not the
  // game's, which takes none but --help and --version.
  const QStringList rest = QApplication::arguments().mid(1);
  if (!rest.isEmpty()) {
    std::fprintf(stderr, "mirelon: unknown option \"%s\"\n", rest.front().toLocal8Bit().constData());
    const std::string usage = UsageText();
    std::fputs(usage.substr(0, usage.find('\n') + 1).c_str(), stderr);
    return 2;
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
  int result = 0, signo = 0;
  {
    TMenuForm launcher;
    launcher.RunGameWindow = RunGameWindow;
    launcher.EndGameWindow = EndRunningGameWindow;
    // A logout, Ctrl+C or a closed terminal ends the program as F12 and the exit would, asking nothing.
    TEndingSignals endingSignals([&launcher](int caught) { launcher.EndBySignal(caught); });
    launcher.show();
    // A signal taken while the first show's dialogs ran has ended their loops already.
    if (!launcher.EndingSignal()) result = QApplication::exec();
    signo = launcher.EndingSignal();
  }
  ShutDownAudio();
  if (signo != 0) EndAsSignalled(signo);
  return result;
}
