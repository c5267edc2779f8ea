// Program entry: the game-wide state, the launcher as the main window, the event loop.
#include <QApplication>

#include "game/host/MainUtDX.h"
#include "game/launcher/Media.h"
#include "game/launcher/Menu.h"
#include "game/objects/System.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tobrelle"));
  QApplication::setStyle(QStringLiteral("Fusion"));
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
