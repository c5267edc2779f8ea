// The game window, shown for real on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "game/core/CMap.h"
#include "game/core/Keys.h"
#include "game/host/MainUtDX.h"
#include "game/objects/System.h"

namespace {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    GameOptions.FullScreen = 0;
    GameOptions.HighResolution = 0;
    GameOptions.SoundOn = 0;
    GameOptions.FrameSync = 0;
    SelectedLevel = 0;
    SelectedStage = 1;
    GameSystem = &system;
    GameMap = &map;
    map.Stages[1].Floor.fill(fkGround);
    map.Stages[1].Object[CellIndex(8, 8)] = 1;
    map.Stages[1].Object[CellIndex(10, 8)] = 2;
  }
  void TearDown() override {
    GameSystem = nullptr;
    GameMap = nullptr;
  }
  // Waits until the window runs frames.
  bool WaitForFrames(TBasic& window, int frames) {
    return QTest::qWaitFor([&] { return window.FrameHookOn() && system.FrameNo >= frames; }, 5000);
  }
  TSystem system;
  TMap map;
};

TEST_F(WindowTest, AWindowedGameRunsFramesAndShowsThem) {
  TBasic window;
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Tobrelle (by Team Vantrel)"));
  window.show();
  ASSERT_TRUE(WaitForFrames(window, 5));
  EXPECT_EQ(ScreenWidth, 640);
  EXPECT_EQ(window.size(), QSize(640, 480));
  QImage shown = window.ShownImage();
  ASSERT_EQ(shown.size(), QSize(640, 480));
  EXPECT_NE(shown.pixel(330, 240), shown.pixel(5, 470)) << "the board is drawn on the water";
  window.close();
}

TEST_F(WindowTest, KeysWalkTheFigureAndF12EndsTheGame) {
  TBasic window;
  window.show();
  window.activateWindow();
  ASSERT_TRUE(WaitForFrames(window, 2));
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  window.PressKey(vk::Up);
  ASSERT_TRUE(QTest::qWaitFor([&] { return system.Player() && system.Player()->Col == 9; }, 5000));
  window.ReleaseKey(vk::Up);
  // Space pushes the block in front.
  QTest::keyClick(&window, Qt::Key_Space);
  ASSERT_TRUE(QTest::qWaitFor([&] { return system.Character(2) && system.Character(2)->Col == 16; }, 5000));
  QTest::keyClick(&window, Qt::Key_F12);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(system.Player(), nullptr) << "the game was shut down";
  EXPECT_EQ(GameHost, nullptr);
}

TEST_F(WindowTest, TheQuitItemClosesTheWindow) {
  TBasic window;
  window.show();
  window.activateWindow();
  ASSERT_TRUE(WaitForFrames(window, 2));
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(&window, Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return system.GameState == gsMenu; }, 5000));
  for (int i = 0; i < 4; ++i) {
    int before = system.FrameNo;
    QTest::keyClick(&window, Qt::Key_Down);
    ASSERT_TRUE(QTest::qWaitFor([&] { return system.FrameNo > before + 1; }, 5000));
  }
  QTest::keyClick(&window, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 5000));
  EXPECT_EQ(system.GameState, gsPlay);
}

TEST_F(WindowTest, AnErrorIsShownAndClosesTheWindow) {
  GameOptions.SoundOn = 1;  // the tune cannot be found here: an error at start
  QString shownText;
  QTimer closer;
  closer.setInterval(20);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shownText = box->text();
      box->accept();
    }
  });
  closer.start();
  TBasic window;
  window.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !shownText.isEmpty() && !window.isVisible(); }, 5000));
  EXPECT_TRUE(shownText.contains(QStringLiteral("HerTecno.Mid"))) << shownText.toStdString();
  EXPECT_FALSE(window.FrameHookOn());
}

TEST_F(WindowTest, FullScreenUsesTheChosenDepth) {
  GameOptions.FullScreen = 1;
  BytesPerPixel = 2;
  TBasic window;
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.Display() != nullptr; }, 5000));
  EXPECT_EQ(window.Display()->PixelKind, pkRgb565);
  window.close();
}

}  // namespace
