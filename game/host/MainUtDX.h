// TBasic: the window a game runs in. It sets the display up on its first show,
// runs one game frame per display refresh while it is active, shows each
// presented frame scaled to the window, turns keys, buttons and the pointer into
// the game's key state, and tears everything down in order when it closes.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "game/core/Game.h"
#include "game/core/GameHost.h"
#include "game/host/DirectDrawHost.h"
#include "game/host/Presentation.h"
#include "platform/Display.h"

class TBasic : public QDialog, public TGameHost {
 public:
  // FormCreate: the game to play (a copy of `game`, shown here), the screen size from its
  // options, the window's frame and caption.
  explicit TBasic(QWidget* parent = nullptr, const TGame& game = TGame());
  // DDFormDestroy.
  ~TBasic() override;

  // --- What the game asks of its window.
  void DrawSprite(int x, int y, bool exact, const TRect& source, int surface) override;
  void PrintText(int x, int y, const std::string& text, bool outline, std::uint32_t colour) override;
  void FillBackSurface(std::uint32_t colour) override;
  void FillRect(const TRect& area, std::uint32_t colour) override;
  void PresentFrame(const TRect* source) override;
  void BeginBoard() override;
  void EndBoard() override;
  // Whether a board unchanged since the last frame is put back rather than drawn (on
  // unless turned off, which only the processor-use benchmark does, for comparison).
  void SetKeepBoards(bool on);
  void CloseGameWindow() override;
  // Opens and starts the tune through the launcher's media player; a tune it refuses is closed
  // and its reason answered.
  std::string PlayMusic(const std::string& fileName) override;
  void CloseMusic() override;
  void PlaySound(const std::string& fileName) override;
  std::int16_t KeyState(int key) override;
  std::int16_t AsyncKeyState(int key) override;
  TPoint GetCursorPoint() override;
  void SetCursorPoint(TPoint point) override;
  void ConfinePointer(const TRect& area) override;
  std::uint32_t Now() override;

  // The game this window plays.
  TGame Game;

  // --- The host's own operations.
  void DDFormShow(bool exclusive);
  void StartGame();
  void StopGame();
  void SetFrameHook(bool on);
  void FrameIfActive();
  void WMActivateApp(bool active);
  void FormMinimize();
  void FormOnRestore();
  // Reports an error: a beep, its text in a box (no frames meanwhile), then the window closes; the
  // editor's edits that were not stored are stored into the set first.
  void AppException(const std::string& text);
  // Closes the window without a question, for when no one can answer (the program is ending):
  // the editor's edits that were not stored are stored into the set, an error's box is closed.
  void EndWithoutAsking();

  bool FrameHookOn() const { return HookOn; }
  // The frames a second the hook runs: the display's refresh rate with frame
  // synchronisation on, 15 with it off.
  double TargetFrameRate() const;
  // Where the back surface is shown in the window, and at what scale.
  TPictureFit PictureFit() const;
  TDirectDrawHost* Display() { return DirectDrawHost.get(); }
  // The picture the window shows (the display's pixels), for checks and screenshots.
  QImage ShownImage() const;

  // For tests: turns key events into the key state as the window does.
  void PressKey(int key) { KeyDown(key); }
  void ReleaseKey(int key) { KeyUp(key); }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void KeyDown(int key);
  void KeyUp(int key);
  void TearDown();
  void KeepPointerConfined();
  // The rectangle of the widget where the back surface is shown.
  QRect PictureRect() const;
  // The part of the display that changed since the last frame shown, in
  // back-surface pixels; remembers the display's pixels for the next frame.
  QRect ChangedArea();
  // A rectangle of back-surface pixels as the window shows it.
  QRect OnWindow(const QRect& area) const;
  // The hook's timer: runs a frame when one is due and waits for the next.
  void HookTimeout();
  double Milliseconds() const;
  void InhibitScreenSaver(bool on);
  void CentreOnScreen();

  bool FullScreen = false;
  bool AppActive = true;
  bool SetupPending = true;
  bool HookBeforeMinimize = false;
  bool Started = false;
  bool TornDown = false;
  bool CloseRequested = false;
  bool InException = false;
  std::uint32_t ScreenSaverCookie = 0;
  bool HookOn = false;
  QTimer Hook;
  TFramePacer Pacer;
  QElapsedTimer Clock;
  std::unique_ptr<platform::Display> Screen;
  platform::HWND Handle = nullptr;
  std::unique_ptr<TDirectDrawHost> DirectDrawHost;
  std::array<bool, 256> Down{};
  std::array<bool, 256> Pressed{};
  std::optional<TRect> Confinement;
  std::vector<std::uint8_t> LastShown;
  std::vector<std::uint8_t> Rows;  // rows of the display to compare with LastShown
};

// Runs one game in a new game window, modally, from the launcher.
void RunGameWindow(QWidget* parent, TGame& game);
// Ends the game window RunGameWindow shows (EndWithoutAsking), so that it returns; false when
// there is none.
bool EndRunningGameWindow();
