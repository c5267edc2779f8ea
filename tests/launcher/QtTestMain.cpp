// Test main for the windows: a QApplication on the offscreen platform around GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <cstdlib>

int main(int argc, char** argv) {
  // No display is needed: the windows draw into memory.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (!std::getenv("XDG_RUNTIME_DIR")) {
    QString runtime = QDir::tempPath() + "/launcher-tests-runtime";
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit().constData(), 1);
  }
  // The player's own progress file is never read or written by a test.
  QString data = QDir::tempPath() + "/launcher-tests-data-" + QString::number(QCoreApplication::applicationPid());
  QDir(data).removeRecursively();
  QDir().mkpath(data);
  setenv("XDG_DATA_HOME", data.toLocal8Bit().constData(), 1);
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tobrelle"));
  QApplication::setStyle(QStringLiteral("Fusion"));
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  QDir(data).removeRecursively();
  return result;
}
