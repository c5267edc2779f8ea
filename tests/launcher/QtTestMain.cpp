// Test main for the windows: a QApplication on the offscreen platform around GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "tests/common/ScratchFolder.h"

int main(int argc, char** argv) {
  // No display is needed: the windows draw into memory.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Folders of this run's own (mkdtemp makes them private), removed at the end.
  testfs::TScratchFolder runtime("launcher-tests-runtime"), data("launcher-tests-data");
  if (!std::getenv("XDG_RUNTIME_DIR")) setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
  // The player's own progress file is never read or written by a test.
  setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tobrelle"));
  QApplication::setStyle(QStringLiteral("Fusion"));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
