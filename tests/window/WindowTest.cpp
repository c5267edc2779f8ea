// The game window, shown for real on Qt's offscreen platform.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <thread>
#include <functional>

#include "game/core/CMap.h"
#include "game/core/Editing.h"
#include "game/core/Keys.h"
#include "game/core/Leaving.h"
#include "game/host/MainUtDX.h"
#include "game/host/Media.h"
#include "game/launcher/Menu.h"
#include "game/objects/Board.h"
#include "game/objects/HangulMenu.h"
#include "game/objects/System.h"
#include "tests/common/ScratchFolder.h"
#include "tests/common/Waiting.h"
#include "tests/launcher/Fixtures.h"

namespace {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    game = TGame();
    game.Options.FullScreen = 0;
    game.Options.HighResolution = 0;
    game.Options.SoundOn = 0;
    game.Options.FrameSync = 0;
    game.SelectedLevel = 0;
    game.SelectedStage = 1;
    TMap& map = game.Map;
    map.Stages[1].Floor.fill(fkGround);
    map.Stages[1].Object[CellIndex(8, 8)] = 1;
    map.Stages[1].Object[CellIndex(10, 8)] = 2;
  }
  void TearDown() override {}
  // Waits until the window runs frames.
  bool WaitForFrames(TBasic& window, int frames) {
    return QTest::qWaitFor([&] { return window.FrameHookOn() && window.Game.System.FrameNo >= frames; },
                           testwait::DeadlineMs);
  }
  // Shows the window, makes it the active one and waits for its frames.
  void ShowActive(TBasic& window) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(WaitForFrames(window, 2));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, testwait::DeadlineMs));
  }
  // Whether the window shows the back surface at `fit`: every 7th back-surface
  // pixel compared with its picture in the window. The frames are held meanwhile.
  static void ExpectPictureShownAt(TBasic& window, const TPictureFit& fit) {
    window.SetFrameHook(false);
    QImage shown = window.ShownImage().convertToFormat(QImage::Format_RGB32);
    QImage grabbed = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(grabbed.size(), window.size());
    int wrong = 0;
    for (int y = 3; y < shown.height(); y += 7)
      for (int x = 3; x < shown.width(); x += 7) {
        int gx = fit.Left + static_cast<int>((x + 0.5) * fit.Scale),
            gy = fit.Top + static_cast<int>((y + 0.5) * fit.Scale);
        if (!fit.Smooth && grabbed.pixel(gx, gy) != shown.pixel(x, y)) ++wrong;
      }
    EXPECT_EQ(wrong, 0);
    if (fit.Left > 0) {
      EXPECT_EQ(grabbed.pixel(fit.Left - 1, grabbed.height() / 2), qRgb(0, 0, 0)) << "black left of it";
    }
    if (fit.Top > 0) {
      EXPECT_EQ(grabbed.pixel(grabbed.width() / 2, fit.Top - 1), qRgb(0, 0, 0)) << "black above it";
    }
    window.SetFrameHook(true);
  }
  // The game each test's window plays (a copy of it).
  TGame game;
};

TEST_F(WindowTest, AWindowedGameRunsFramesAndShowsThem) {
  TBasic window(nullptr, game);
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
  TBasic window(nullptr, game);
  TSystem& system = window.Game.System;
  window.show();
  window.activateWindow();
  ASSERT_TRUE(WaitForFrames(window, 2));
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window, testwait::DeadlineMs));
  window.PressKey(vk::Up);
  ASSERT_TRUE(QTest::qWaitFor([&] { return system.Player() && system.Player()->Col == 9; }, testwait::DeadlineMs));
  window.ReleaseKey(vk::Up);
  // Space pushes the block in front.
  QTest::keyClick(&window, Qt::Key_Space);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return system.Character(2) && system.Character(2)->Col == 16; }, testwait::DeadlineMs));
  QTest::keyClick(&window, Qt::Key_F12);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(system.Player(), nullptr) << "the game was shut down";
}

// Tab is the overview's key: Qt must not take it (or Shift+Tab) for moving the focus.
TEST_F(WindowTest, TabReachesTheGameAndHoldsTheOverview) {
  TBasic window(nullptr, game);
  ShowActive(window);
  for (Qt::KeyboardModifiers modifiers :
       {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
    QTest::keyPress(&window, Qt::Key_Tab, modifiers);
    EXPECT_TRUE(KeyHeld(window.AsyncKeyState(vk::Tab)));
    const int frame = window.Game.System.FrameNo;
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.Game.System.FrameNo > frame + 1; }, testwait::DeadlineMs));
    QTest::keyRelease(&window, Qt::Key_Tab, modifiers);
    EXPECT_FALSE(KeyHeld(window.AsyncKeyState(vk::Tab)));
  }
  EXPECT_TRUE(window.hasFocus() || window.isActiveWindow());
}

TEST_F(WindowTest, BackspaceAndCtrlZUndoAndShiftBackspaceRedoes) {
  TBasic window(nullptr, game);
  TSystem& system = window.Game.System;
  ShowActive(window);
  auto figureAt = [&](int col) {
    return QTest::qWaitFor([&] { return system.Player() && system.Player()->Col == col && !system.Player()->Moving; },
                           testwait::DeadlineMs);
  };
  window.PressKey(vk::Up);
  ASSERT_TRUE(QTest::qWaitFor([&] { return system.Player() && system.Player()->Col == 9; }, testwait::DeadlineMs));
  window.ReleaseKey(vk::Up);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !system.Player()->Moving; }, testwait::DeadlineMs));
  const int walked = system.Player()->Col;  // 9, or 10 when the key was seen once more
  QTest::keyClick(&window, Qt::Key_Backspace);
  EXPECT_TRUE(figureAt(walked - 1));
  QTest::keyClick(&window, Qt::Key_Backspace, Qt::ShiftModifier);
  EXPECT_TRUE(figureAt(walked));
  QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(figureAt(walked - 1));
  EXPECT_EQ(system.Counters.Undos, 2);
  window.close();
}

TEST_F(WindowTest, TheQuitItemClosesTheWindow) {
  TBasic window(nullptr, game);
  TSystem& system = window.Game.System;
  window.show();
  window.activateWindow();
  ASSERT_TRUE(WaitForFrames(window, 2));
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window, testwait::DeadlineMs));
  QTest::keyClick(&window, Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return system.GameState == gsMenu; }, testwait::DeadlineMs));
  for (int i = 0; i < 4; ++i) {
    int before = system.FrameNo;
    QTest::keyClick(&window, Qt::Key_Down);
    ASSERT_TRUE(QTest::qWaitFor([&] { return system.FrameNo > before + 1; }, testwait::DeadlineMs));
  }
  QTest::keyClick(&window, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, testwait::DeadlineMs));
  EXPECT_EQ(system.GameState, gsPlay);
}

// An error raised inside a frame: F11 cannot append to the move log, which is a folder here.
TEST_F(WindowTest, AnErrorIsShownAndClosesTheWindow) {
  TScratchDir here;
  std::filesystem::create_directory(here.File("AutoGrap.Txt"));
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
  TBasic window(nullptr, game);
  ShowActive(window);
  window.PressKey(vk::F11);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !shownText.isEmpty() && !window.isVisible(); }, testwait::DeadlineMs));
  EXPECT_TRUE(shownText.contains(QStringLiteral("AutoGrap.Txt"))) << shownText.toStdString();
  EXPECT_FALSE(window.FrameHookOn());
}

// F11 with a FIFO in the move log's place: the error is shown at once and the window closes, as
// for any error of a running game (an open() waiting for a reader would freeze the window, F12
// too). Should it wait, a watchdog opens the FIFO for reading at the deadline, so that the test
// fails instead of hanging.
TEST_F(WindowTest, F11OntoAFifoShowsTheErrorAtOnceAndClosesTheWindow) {
  testfs::TScratchFolder scratch;
  ASSERT_EQ(::mkfifo(scratch.File("AutoGrap.Txt").c_str(), 0644), 0);
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(scratch.Path());
  std::atomic<bool> finished{false};
  int reader = -1;
  std::thread watchdog([&] {
    if (!testwait::WaitUntil([&] { return finished.load(); }))
      reader = ::open(scratch.File("AutoGrap.Txt").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  });
  QString shownText;
  QTimer closer;
  closer.setInterval(20);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shownText = box->text();
      box->accept();
    }
  });
  {
    TBasic window(nullptr, game);
    ShowActive(window);
    closer.start();
    QTest::keyClick(&window, Qt::Key_F11);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shownText.isEmpty() && !window.isVisible(); }, testwait::DeadlineMs));
  }
  finished = true;
  watchdog.join();
  if (reader >= 0) ::close(reader);
  std::filesystem::current_path(old);
  EXPECT_EQ(reader, -1) << "F11 waited for the FIFO's reader";
  EXPECT_TRUE(shownText.contains(QStringLiteral("AutoGrap.Txt: is not a regular file"))) << shownText.toStdString();
}

// A tune the player refuses stops nothing: the game starts and runs without music, no box is
// shown, and once the game window has closed the launcher's status bar names the tune and why.
TEST_F(WindowTest, ADamagedTunePlaysTheGameWithoutMusicAndTheLauncherSaysWhy) {
  struct Case {
    const char* what;
    std::function<void(const std::string& file)> make;
    QString status;
  };
  const QString said = QStringLiteral(" 음악 파일을 틀 수 없어 음악 없이 했습니다: HerMap1.Mid (%1)");
  const Case cases[] = {
      {"not MIDI",
       [](const std::string& file) {
         WriteBytes(file, {'n', 'o', 't', ' ', 'm', 'u', 's', 'i', 'c'});
       },
       said.arg(QStringLiteral("MIDI 파일이 아닙니다"))},
      {"over 16 MiB",
       [](const std::string& file) {
         WriteBytes(file, {'M', 'T', 'h', 'd'});
         std::filesystem::resize_file(file, (16u << 20) + 1);  // sparse
       },
       said.arg(QStringLiteral("파일이 너무 큽니다: 16777217 바이트 (최대 16777216 바이트)"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TScratchDir here;  // the tunes are looked for in the current directory first
    c.make(here.File("HerMap1.Mid"));
    TMenuForm launcher;
    QStringList warnings;
    launcher.Dialogs.Warning = [&](QWidget*, const QString& text) { warnings << text; };
    launcher.RunGameWindow = RunGameWindow;
    launcher.show();
    launcher.LevelSelector->setCurrentIndex(0);  // level 1: "HerMap1.Mid"
    launcher.MidiCheck->setChecked(true);
    launcher.ExclusiveCheck->setChecked(false);
    launcher.FrameCheck->setChecked(false);
    int frames = 0;
    QString boxText;
    QTimer watcher;
    watcher.setInterval(20);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        boxText = box->text();
        box->accept();
      } else if (auto* window = dynamic_cast<TBasic*>(modal)) {
        frames = window->Game.System.FrameNo;
        if (frames >= 5) window->close();
      }
    });
    watcher.start();
    launcher.SystemMenuStartClick();  // returns when the game window has closed
    watcher.stop();
    EXPECT_GE(frames, 5) << "the game ran";
    EXPECT_EQ(boxText.toStdString(), "") << "no error box";
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(launcher.StatusPanel->text().toStdString(), c.status.toStdString());
    EXPECT_EQ(launcher.StatusPanel->toolTip().toStdString(), c.status.trimmed().toStdString()) << "the whole line, however narrow the window";
    EXPECT_FALSE(LauncherMediaPlayer().IsOpen());
  }
}

TEST_F(WindowTest, AWindowStartsCentredAndScalesThePictureWhenResized) {
  TBasic window(nullptr, game);
  ShowActive(window);
  QRect available = window.screen()->availableGeometry();
  QPoint offCentre = window.frameGeometry().center() - available.center();
  EXPECT_LE(offCentre.manhattanLength(), 40)
      << "frame at " << window.frameGeometry().x() << "," << window.frameGeometry().y();
  EXPECT_EQ(window.size(), QSize(640, 480)) << "the client area starts at the picture's size";
  {
    SCOPED_TRACE("the first size");
    ExpectPictureShownAt(window, FitPicture(640, 480, 640, 480));
  }
  // Larger: twice the size, centred in black; smaller: shrunk to fit.
  for (QSize size : {QSize(1300, 1000), QSize(400, 400)}) {
    SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
    window.resize(size);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.size() == size; }, testwait::DeadlineMs));
    TPictureFit fit = window.PictureFit();
    EXPECT_EQ(fit.Scale, size.width() == 1300 ? 2.0 : 0.625);
    ExpectPictureShownAt(window, fit);
  }
  window.close();
}

TEST_F(WindowTest, TheCloseBoxEndsTheGame) {
  TBasic window(nullptr, game);
  TSystem& system = window.Game.System;
  ShowActive(window);
  EXPECT_TRUE(window.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(window.windowFlags() & Qt::WindowSystemMenuHint);
  window.windowHandle()->close();  // what the window system does for the close box
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, testwait::DeadlineMs));
  EXPECT_EQ(system.Player(), nullptr) << "the game was shut down";
}

// In the editor, the close box and F12 ask before a board's edits that were not stored are lost;
// the window stays open for the answer, and storing is the answer Return gives.
TEST_F(WindowTest, TheCloseBoxAndF12AskFirstInTheEditorAndStoringIsTheDefault) {
  game.Options.EditMode = 1;
  game.Map.Stages[1].Floor[CellIndex(8, 12)] = fkToilet;  // a board with a solution: stored without more asking
  struct Case {
    const char* name;
    bool closeBox;
    Qt::Key answer;
    bool closes;
    int stored;  // the stage's height at (3, 3) afterwards
  };
  const Case cases[] = {
      {"the close box, then Return: stored and closed", true, Qt::Key_Return, true, 1},
      {"F12, then Escape: she stays", false, Qt::Key_Escape, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBasic window(nullptr, game);
    TSystem& system = window.Game.System;
    ShowActive(window);
    RaiseCell(window.Game, 3, 3);  // as "+" on that cell does, between two frames
    if (c.closeBox)
      window.windowHandle()->close();
    else
      QTest::keyClick(&window, Qt::Key_F12);
    ASSERT_TRUE(QTest::qWaitFor([&] { return system.GameState == gsMenu && window.Game.Leaving == lvAsks; },
                                testwait::DeadlineMs));
    EXPECT_TRUE(window.isVisible()) << "open for the answer";
    ASSERT_TRUE(system.Menu);
    EXPECT_EQ(system.Menu->Selected, 1) << "the store item is the default";
    QTest::keyClick(&window, c.answer);
    if (c.closes) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, testwait::DeadlineMs));
    } else {
      ASSERT_TRUE(QTest::qWaitFor([&] { return system.GameState == gsPlay; }, testwait::DeadlineMs));
      EXPECT_TRUE(window.isVisible());
      EXPECT_EQ(window.Game.Map.GetCell(HeightLayer, 3, 3), 1) << "the edit is still there";
    }
    EXPECT_EQ(window.Game.Map.Stages[1].Height[CellIndex(3, 3)], c.stored);
    if (c.closes) continue;
    // The ending that no one answers: the edits are stored and the window closes at once.
    QTest::keyClick(&window, Qt::Key_F12);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.Game.Leaving == lvAsks; }, testwait::DeadlineMs));
    window.EndWithoutAsking();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.Game.Map.Stages[1].Height[CellIndex(3, 3)], 1);
  }
}

// Frames never come faster than the display shows them, and the warm-up sets the
// walking speed from the rate it measured.
TEST_F(WindowTest, FramesArePacedToTheDisplay) {
  game.Options.FrameSync = 1;
  TBasic window(nullptr, game);
  TSystem& system = window.Game.System;
  ShowActive(window);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.FrameCount >= 0; }, testwait::DeadlineMs));
  // The warm-up counts 49 periods from a first frame that may itself come up to a
  // period late, on a clock of whole milliseconds: at most 49 / 48 of the rate and a bit.
  const double slack = 1.03;
  double target = window.TargetFrameRate();
  EXPECT_GT(system.FrameRate, 0);
  EXPECT_LE(system.FrameRate, target * slack);
  EXPECT_EQ(window.Game.WalkFrame, std::max(1L, std::lround(system.FrameRate * 0.2)));
  EXPECT_EQ(window.Game.FaceCount, std::lround(system.FrameRate / 15));
  window.close();

  // The launcher takes back what the game left, with the pace the warm-up measured, and starts
  // the next game from it (as RunGameWindow does).
  game = window.Game;
  game.Host = nullptr;

  // Without synchronisation: 15 frames a second and the fixed pace, whatever the game before
  // measured.
  game.Options.FrameSync = 0;
  TBasic unsynced(nullptr, game);
  EXPECT_EQ(unsynced.Game.WalkFrame, FixedWalkFrame) << "from the first frame on";
  EXPECT_EQ(unsynced.Game.FaceCount, FixedFaceCount);
  ShowActive(unsynced);
  EXPECT_EQ(unsynced.TargetFrameRate(), 15);
  ASSERT_TRUE(QTest::qWaitFor([&] { return unsynced.FrameCount >= 0; }, testwait::DeadlineMs));
  EXPECT_LE(unsynced.Game.System.FrameRate, 15 * slack);
  EXPECT_EQ(unsynced.Game.WalkFrame, 3);
  EXPECT_EQ(unsynced.Game.FaceCount, 1);
  unsynced.close();
}

TEST_F(WindowTest, FullScreenCoversTheScreenAndMapsThePointerThroughTheScale) {
  game.Options.FullScreen = 1;
  BytesPerPixel = 4;
  TBasic window(nullptr, game);
  ShowActive(window);
  EXPECT_EQ(window.geometry(), window.screen()->geometry());
  TPictureFit fit = window.PictureFit();
  EXPECT_EQ(fit.Width, 640 * static_cast<int>(fit.Scale));
  // A back-surface point and the pointer on the screen map onto each other.
  window.SetFrameHook(false);  // no confinement meanwhile
  window.SetCursorPoint({100, 200});
  QPoint expected = window.mapToGlobal(QPoint(fit.Left + static_cast<int>((100 + 0.5) * fit.Scale),
                                              fit.Top + static_cast<int>((200 + 0.5) * fit.Scale)));
  EXPECT_EQ(QCursor::pos(), expected);
  EXPECT_EQ(window.GetCursorPoint(), (TPoint{100, 200}));
  window.close();
}

TEST_F(WindowTest, FullScreenUsesTheChosenDepth) {
  game.Options.FullScreen = 1;
  BytesPerPixel = 2;
  TBasic window(nullptr, game);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.Display() != nullptr; }, testwait::DeadlineMs));
  EXPECT_EQ(window.Display()->PixelKind, pkRgb565);
  window.close();
}

// The launcher's way: the window plays a copy of the game and hands back what the game left,
// with no host and no objects.
TEST_F(WindowTest, RunGameWindowHandsTheGameBackWhenTheWindowCloses) {
  game.Options.EditMode = 1;
  bool played = false;
  QTimer player;
  player.setInterval(20);
  QObject::connect(&player, &QTimer::timeout, [&] {
    auto* window = dynamic_cast<TBasic*>(QApplication::activeModalWidget());
    if (!window || window->Game.System.FrameNo < 2 || played) return;
    played = true;
    EXPECT_NE(&window->Game, &game);
    EXPECT_EQ(window->Game.Host, window);
    window->Game.Map.StoreStage(2);  // as the editor's menu item does
    window->Game.WalkFrame = 7;
    window->close();
  });
  player.start();
  RunGameWindow(nullptr, game);
  player.stop();
  ASSERT_TRUE(played);
  EXPECT_EQ(game.Map.Stages[2].Object[CellIndex(10, 8)], 2) << "the stored stage came back";
  EXPECT_EQ(game.WalkFrame, 7);
  EXPECT_EQ(game.Host, nullptr);
  EXPECT_EQ(game.Map.Game, &game);
  EXPECT_EQ(game.System.Player(), nullptr) << "the game was shut down";
}

}  // namespace

namespace {

// On a real X display (skipped elsewhere): the full-screen window on the screen,
// played with the real pointer.
class XDisplayTest : public WindowTest {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X display";
    WindowTest::SetUp();
  }
  // Moves the real pointer (and clicks) as the player's hand would.
  static void Pointer(QPoint global, bool click) {
    QStringList args{QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())};
    if (click) args << QStringLiteral("click") << QStringLiteral("1");
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), args), 0);
  }
};

TEST_F(XDisplayTest, FullScreenIsPlayedWithThePointerAtEitherSize) {
  for (int high : {0, 1}) {
    SCOPED_TRACE(high ? "800 x 600" : "640 x 480");
    SetUp();
    game.Options.FullScreen = 1;
    game.Options.HighResolution = high;
    BytesPerPixel = 2;
    QWidget launcher;
    launcher.setWindowTitle(QStringLiteral("launcher"));
    launcher.resize(300, 200);
    launcher.show();
    TBasic window(&launcher, game);
    TSystem& system = window.Game.System;
    ShowActive(window);
    QScreen* screen = window.screen();
    EXPECT_EQ(window.frameGeometry(), screen->geometry());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.FrameCount >= 0; }, testwait::DeadlineMs));

    // The middle of the screen shows the board.
    QImage seen = screen->grabWindow(0).toImage();
    QPoint middle = screen->geometry().center();
    EXPECT_NE(seen.pixel(middle), qRgb(0, 0, 0));

    // The pointer cannot leave the picture.
    TPictureFit fit = window.PictureFit();
    QRect picture(window.mapToGlobal(QPoint(fit.Left, fit.Top)), QSize(fit.Width, fit.Height));
    Pointer(screen->geometry().topLeft(), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picture.contains(QCursor::pos()); }, testwait::DeadlineMs))
        << QCursor::pos().x();
    Pointer(screen->geometry().bottomRight(), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picture.contains(QCursor::pos()); }, testwait::DeadlineMs))
        << QCursor::pos().x();

    // A click on a cell's box walks the figure there.
    const TPoint target{8, 11};
    TPoint origin = CellBoxOrigin(window.Game, target.X, target.Y);
    TPoint box{origin.X + 30, origin.Y + 14};
    ASSERT_EQ(CellAtPoint(window.Game, box.X, box.Y), target);
    Pointer(window.mapToGlobal(QPoint(fit.Left + static_cast<int>((box.X + 0.5) * fit.Scale),
                                      fit.Top + static_cast<int>((box.Y + 0.5) * fit.Scale))),
            true);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return system.Player() && system.Player()->Col == target.X && system.Player()->Row == target.Y; },
        testwait::DeadlineMs));

    // F12: the game ends and the pointer is free again.
    QTest::keyClick(&window, Qt::Key_F12);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(launcher.isVisible());
    Pointer(screen->geometry().topLeft() + QPoint(1, 1), false);
    QTest::qWait(100);
    EXPECT_EQ(QCursor::pos(), screen->geometry().topLeft() + QPoint(1, 1));
    TearDown();
  }
}

}  // namespace
