// TBasic: the game window.
#include "game/host/MainUtDX.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/core/Driver.h"
#include "game/core/Errors.h"
#include "game/core/Keys.h"
#include "game/core/Leaving.h"
#include "game/host/Media.h"
#include "game/objects/System.h"

namespace {
const QString Caption = QStringLiteral("Tobrelle (by Team Vantrel)");

// The virtual key of a key event, or -1 for a key the game does not read.
int VirtualKey(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Up: return vk::Up;
    case Qt::Key_Down: return vk::Down;
    case Qt::Key_Left: return vk::Left;
    case Qt::Key_Right: return vk::Right;
    case Qt::Key_Space: return vk::Space;
    case Qt::Key_Escape: return vk::Escape;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vk::Return;
    case Qt::Key_Backspace: return vk::Back;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vk::Tab;
    case Qt::Key_Shift: return vk::Shift;
    case Qt::Key_Control: return vk::Control;
    case Qt::Key_H: return vk::H;
    case Qt::Key_Y: return vk::Y;
    case Qt::Key_Z: return vk::Z;
    case Qt::Key_F5: return vk::F5;
    case Qt::Key_F11: return vk::F11;
    case Qt::Key_F12: return vk::F12;
    case Qt::Key_Plus: return vk::Add;
    case Qt::Key_Minus: return vk::Subtract;
    default: break;
  }
  if (event.key() >= Qt::Key_0 && event.key() <= Qt::Key_9) return vk::Digit0 + (event.key() - Qt::Key_0);
  return -1;
}

int MouseKey(Qt::MouseButton button) {
  if (button == Qt::LeftButton) return vk::LButton;
  if (button == Qt::RightButton) return vk::RButton;
  return -1;
}

// The desktop's depth as a pixel layout of the display a windowed game draws on.
platform::PixelLayout DesktopLayout() {
  QScreen* screen = QGuiApplication::primaryScreen();
  int depth = screen ? screen->depth() : 32;
  switch (depth) {
    case 8: return platform::PixelLayout::Palette8;
    case 15:
    case 16: return platform::PixelLayout::Rgb565;
    case 24: return platform::PixelLayout::Rgb32;  // 24-bit X visuals store 32 bits per pixel
    default: return platform::PixelLayout::Rgb32;
  }
}

// The screen the game goes to: the launcher's, else the main one.
QScreen* HomeScreen(const QWidget* parent) {
  QScreen* screen = parent ? parent->screen() : nullptr;
  return screen ? screen : QGuiApplication::primaryScreen();
}
}  // namespace

TBasic::TBasic(QWidget* parent, const TGame& game) : QDialog(parent), Game(game) {
  Game.Host = this;
  // The launcher's game keeps the pace of the game before; an unsynchronised one walks at the fixed pace.
  SetStartingPace(Game);
  Game.ScreenWidth = Game.Options.HighResolution ? 800 : 640;
  Game.ScreenHeight = Game.Options.HighResolution ? 600 : 480;
  ScreenWidth = Game.ScreenWidth;
  ScreenHeight = Game.ScreenHeight;
  AppActive = true;
  FullScreen = Game.Options.FullScreen != 0;
  Clock.start();
  Hook.setSingleShot(true);
  Hook.setTimerType(Qt::PreciseTimer);
  connect(&Hook, &QTimer::timeout, this, [this] { HookTimeout(); });
  setWindowTitle(Caption);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);
  setMouseTracking(true);
  QScreen* home = HomeScreen(parent);
  if (FullScreen) {
    // The whole screen, over any panel; the picture is scaled into it.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    if (home) setGeometry(home->geometry());
    setWindowState(Qt::WindowFullScreen);
  } else {
    // A window of the picture's size, centred; it may be resized or maximised and
    // the picture scales with it.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(ScreenWidth / 4, ScreenHeight / 4);
    resize(ScreenWidth, ScreenHeight);
    if (home) move(home->availableGeometry().center() - QPoint(ScreenWidth / 2, ScreenHeight / 2));
  }
  FrameCount = -50;
}

TBasic::~TBasic() { TearDown(); }

void TBasic::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!SetupPending) return;
  SetupPending = false;
  // Set up once the window is on the screen, outside the show event.
  QTimer::singleShot(0, this, [this] {
    if (!FullScreen) CentreOnScreen();
    DDFormShow(FullScreen);
  });
}

// The one-time set-up: the display in full screen or in a window, the pixel kind,
// the cursor hidden, then the game.
void TBasic::DDFormShow(bool exclusive) {
  try {
    if (exclusive) {
      Screen = std::make_unique<platform::Display>(ScreenWidth, ScreenHeight, platform::PixelLayout::Rgb32);
    } else {
      Screen = std::make_unique<platform::Display>(ScreenWidth, ScreenHeight, DesktopLayout());
    }
    Handle = platform::CreateMemoryWindow(ScreenWidth, ScreenHeight);
    Handle->MoveTo(0, 0);
    DirectDrawHost = std::make_unique<TDirectDrawHost>(*Screen, Handle);
    DirectDrawHost->SetUp(exclusive);
    setCursor(Qt::BlankCursor);
    StartGame();
    activateWindow();
    raise();
    // A windowed game runs also while another window is active; a full-screen
    // one starts at its first activation.
    if (!exclusive || isActiveWindow()) WMActivateApp(true);
  } catch (const std::exception& error) {
    AppException(error.what());
  }
}

// The window with its frame in the middle of the screen's free area (the frame's
// size is known only once the window is shown).
void TBasic::CentreOnScreen() {
  QScreen* shown = screen();
  if (!shown) return;
  move(pos() + (shown->availableGeometry().center() - frameGeometry().center()));
}

void TBasic::StartGame() {
  InhibitScreenSaver(true);
  DirectDrawHost->StartText();
  Started = true;
  GameStartUp(Game);
}

void TBasic::StopGame() {
  if (!Started) return;
  Started = false;
  if (DirectDrawHost) DirectDrawHost->StopText();
  GameShutDown(Game);
  Confinement.reset();
  InhibitScreenSaver(false);
}

void TBasic::SetFrameHook(bool on) {
  if (on == HookOn) return;
  HookOn = on;
  if (on) {
    Pacer.Start(Milliseconds(), TargetFrameRate());
    Hook.start(0);
  } else {
    Hook.stop();
  }
}

double TBasic::TargetFrameRate() const {
  QScreen* shown = screen();
  return FrameRateFor(Game.Options.FrameSync != 0, shown ? shown->refreshRate() : 0);
}

// One frame per period of the display: the timer wakes the loop when the next
// frame is due, so the process sleeps in between.
void TBasic::HookTimeout() {
  if (!HookOn) return;
  double now = Milliseconds();
  if (Pacer.Due(now)) {
    Pacer.FrameRun(now);
    FrameIfActive();
  }
  // The frame may have switched the hook off (closing, an error's box) or on again.
  if (HookOn && !Hook.isActive()) Hook.start(static_cast<int>(std::ceil(Pacer.Wait(Milliseconds()))));
}

double TBasic::Milliseconds() const { return static_cast<double>(Clock.nsecsElapsed()) / 1e6; }

void TBasic::FrameIfActive() {
  if (!(AppActive || !FullScreen) || !Started) return;
  try {
    KeepPointerConfined();
    GameFrame(Game);
  } catch (const std::exception& error) {
    AppException(error.what());
    return;
  }
  if (CloseRequested) close();
}

void TBasic::WMActivateApp(bool active) {
  AppActive = active;
  if (active) {
    FrameCount = -50;
    ActivationTick = Now();
    SetFrameHook(true);
  } else if (FullScreen) {
    SetFrameHook(false);
  }
}

void TBasic::FormMinimize() {
  HookBeforeMinimize = HookOn;
  SetFrameHook(false);
}

void TBasic::FormOnRestore() { SetFrameHook(HookBeforeMinimize); }

void TBasic::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (!Started) return;
  if (event->type() == QEvent::ActivationChange) {
    if (!isMinimized()) WMActivateApp(isActiveWindow());
  } else if (event->type() == QEvent::WindowStateChange) {
    auto* change = static_cast<QWindowStateChangeEvent*>(event);
    bool wasMinimized = change->oldState() & Qt::WindowMinimized;
    if (isMinimized() && !wasMinimized) FormMinimize();
    if (!isMinimized() && wasMinimized) FormOnRestore();
  }
}

void TBasic::AppException(const std::string& text) {
  if (InException) return;
  InException = true;
  QApplication::beep();
  bool hook = HookOn;
  SetFrameHook(false);
  bool locked = DirectDrawHost && DirectDrawHost->Locked;
  if (locked) DirectDrawHost->UnlockBackSurface();
  if (DirectDrawHost && DirectDrawHost->DirectDraw) DirectDrawHost->DirectDraw->FlipToGDISurface();
  QMessageBox::critical(this, QStringLiteral("Tobrelle"), QString::fromStdString(text));
  if (locked) DirectDrawHost->LockBackSurface();
  SetFrameHook(hook);
  InException = false;
  // No question after an error (the frames that would show it may fail again): the board's edits
  // are stored into the set, the question's default answer.
  if (Started) StoreBeforeLeaving(Game);
  CloseRequested = true;
  close();
}

void TBasic::EndWithoutAsking() {
  if (Started) StoreBeforeLeaving(Game);
  CloseRequested = true;
  // An error's box open over the game would hold its own loop, and with it the game, open.
  for (QMessageBox* box : findChildren<QMessageBox*>()) box->reject();
  close();
}

// The close box and F12: the editor asks before edits that were not stored are lost, and the
// window stays open for the answer. A close the game asked for itself has been answered already.
void TBasic::closeEvent(QCloseEvent* event) {
  if (Started && !CloseRequested && !MayLeaveGame(Game)) {
    event->ignore();
    return;
  }
  TearDown();
  QDialog::closeEvent(event);
}

// Tear-down in its order: the lock, the frame hook, the game, the display.
void TBasic::TearDown() {
  if (TornDown) return;
  TornDown = true;
  if (DirectDrawHost) DirectDrawHost->UnlockBackSurface();
  SetFrameHook(false);
  StopGame();
  DirectDrawHost.reset();
  platform::DestroyWindow(Handle);
  Handle = nullptr;
  unsetCursor();
}

void TBasic::DrawSprite(int x, int y, bool exact, const TRect& source, int surface) {
  if (DirectDrawHost) DirectDrawHost->DrawSprite(x, y, exact, source, surface);
}

void TBasic::PrintText(int x, int y, const std::string& text, bool outline, std::uint32_t colour) {
  if (DirectDrawHost) DirectDrawHost->PrintText(x, y, text, outline, colour);
}

void TBasic::FillBackSurface(std::uint32_t colour) {
  if (DirectDrawHost) DirectDrawHost->FillBackSurface(colour);
}

void TBasic::FillRect(const TRect& area, std::uint32_t colour) {
  if (DirectDrawHost) DirectDrawHost->FillRect(area, colour);
}

void TBasic::BeginBoard() {
  if (DirectDrawHost) DirectDrawHost->BeginBoard();
}

void TBasic::EndBoard() {
  if (DirectDrawHost) DirectDrawHost->EndBoard();
}

void TBasic::SetKeepBoards(bool on) {
  if (DirectDrawHost) DirectDrawHost->KeepBoards = on;
}

void TBasic::PresentFrame(const TRect* source) {
  if (!DirectDrawHost) return;
  DirectDrawHost->PresentFrame(source);
  // Only what changed is painted again: a figure standing still changes a few
  // hundred pixels a frame, not the whole picture.
  QRect changed = ChangedArea();
  if (!changed.isEmpty()) update(OnWindow(changed));
}

QRect TBasic::ChangedArea() {
  if (!Screen) return {};
  platform::Display& display = *Screen;
  const std::uint8_t* bits = display.Pixels();
  const int pitch = display.Pitch(), height = display.Height();
  const int bytes = std::max(1, pitch / std::max(1, display.Width()));
  const std::size_t size = static_cast<std::size_t>(pitch) * height;
  if (LastShown.size() != size) {
    LastShown.assign(bits, bits + size);
    return QRect(0, 0, display.Width(), height);
  }
  // Only the rows the last presentation wrote can differ.
  Rows.assign(static_cast<std::size_t>(height), DirectDrawHost ? 0 : 1);
  if (DirectDrawHost) {
    for (const platform::RECT& written : DirectDrawHost->LastPresented())
      for (int y = std::max(0, written.top); y < std::min(height, written.bottom); ++y) Rows[y] = 1;
  }
  int top = height, bottom = -1, left = pitch, right = -1;
  for (int y = 0; y < height; ++y) {
    if (!Rows[y]) continue;
    const std::uint8_t* now = bits + static_cast<std::size_t>(y) * pitch;
    std::uint8_t* before = LastShown.data() + static_cast<std::size_t>(y) * pitch;
    if (std::memcmp(now, before, pitch) == 0) continue;
    int first = 0, last = pitch - 1;
    while (now[first] == before[first]) ++first;
    while (now[last] == before[last]) --last;
    std::memcpy(before + first, now + first, last - first + 1);
    top = std::min(top, y);
    bottom = y;
    left = std::min(left, first / bytes);
    right = std::max(right, last / bytes);
  }
  if (bottom < 0) return {};
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

QRect TBasic::OnWindow(const QRect& area) const {
  TPictureFit fit = PictureFit();
  // One pixel more on each side for the smoothing filter's reach.
  int margin = fit.Smooth ? 1 : 0;
  int left = static_cast<int>(std::floor(area.left() * fit.Scale)) - margin;
  int top = static_cast<int>(std::floor(area.top() * fit.Scale)) - margin;
  int right = static_cast<int>(std::ceil((area.right() + 1) * fit.Scale)) + margin;
  int bottom = static_cast<int>(std::ceil((area.bottom() + 1) * fit.Scale)) + margin;
  return QRect(fit.Left + left, fit.Top + top, right - left, bottom - top);
}

void TBasic::CloseGameWindow() { CloseRequested = true; }

std::string TBasic::PlayMusic(const std::string& fileName) {
  TMediaPlayer& player = LauncherMediaPlayer();
  player.FileName = fileName;
  try {
    player.Open();
    player.Play();
  } catch (const TMediaError& error) {
    player.Close();
    return error.Reason;
  }
  return {};
}

void TBasic::CloseMusic() { LauncherMediaPlayer().Close(); }

void TBasic::PlaySound(const std::string& fileName) { PlayPushSound(fileName); }

std::int16_t TBasic::KeyState(int key) { return isActiveWindow() ? AsyncKeyState(key) : 0; }

std::int16_t TBasic::AsyncKeyState(int key) {
  int k = key & 0xFF;
  auto state = static_cast<std::int16_t>((Down[k] ? 0x8000 : 0) | (Pressed[k] ? 1 : 0));
  Pressed[k] = false;
  return state;
}

void TBasic::KeyDown(int key) {
  if (key < 0) return;
  Down[key & 0xFF] = true;
  Pressed[key & 0xFF] = true;
}

void TBasic::KeyUp(int key) {
  if (key >= 0) Down[key & 0xFF] = false;
}

void TBasic::keyPressEvent(QKeyEvent* event) {
  int key = VirtualKey(*event);
  if (key == vk::F12) {
    close();
    return;
  }
  if (!event->isAutoRepeat()) KeyDown(key);
  // Escape must not close the dialog: the game reads it.
  event->accept();
}

void TBasic::keyReleaseEvent(QKeyEvent* event) {
  if (!event->isAutoRepeat()) KeyUp(VirtualKey(*event));
  event->accept();
}

void TBasic::mousePressEvent(QMouseEvent* event) { KeyDown(MouseKey(event->button())); }

void TBasic::mouseReleaseEvent(QMouseEvent* event) { KeyUp(MouseKey(event->button())); }

// A confined pointer is brought back at once, not only at the next frame.
void TBasic::mouseMoveEvent(QMouseEvent*) {
  if (Started) KeepPointerConfined();
}

// Keys let go while another window has the focus are never seen as released.
void TBasic::focusOutEvent(QFocusEvent* event) {
  QDialog::focusOutEvent(event);
  Down.fill(false);
}

TPictureFit TBasic::PictureFit() const { return FitPicture(width(), height(), ScreenWidth, ScreenHeight); }

QRect TBasic::PictureRect() const {
  TPictureFit fit = PictureFit();
  return QRect(fit.Left, fit.Top, fit.Width, fit.Height);
}

// The pointer in back-surface pixels, through the picture's place and scale.
TPoint TBasic::GetCursorPoint() {
  QPoint local = mapFromGlobal(QCursor::pos());
  TPictureFit fit = PictureFit();
  return {static_cast<int>(std::floor((local.x() - fit.Left + 0.5) / fit.Scale)),
          static_cast<int>(std::floor((local.y() - fit.Top + 0.5) / fit.Scale))};
}

// Onto the middle of the back-surface pixel's picture on the screen.
void TBasic::SetCursorPoint(TPoint point) {
  TPictureFit fit = PictureFit();
  QPoint local(static_cast<int>(std::floor(fit.Left + (point.X + 0.5) * fit.Scale)),
               static_cast<int>(std::floor(fit.Top + (point.Y + 0.5) * fit.Scale)));
  QCursor::setPos(mapToGlobal(local));
}

void TBasic::ConfinePointer(const TRect& area) { Confinement = area; }

// The pointer is kept inside the confinement by moving it back each frame.
void TBasic::KeepPointerConfined() {
  if (!Confinement || !isActiveWindow()) return;
  TPoint p = GetCursorPoint();
  TPoint kept{std::clamp(p.X, Confinement->Left, Confinement->Right - 1),
              std::clamp(p.Y, Confinement->Top, Confinement->Bottom - 1)};
  if (!(kept == p)) SetCursorPoint(kept);
}

std::uint32_t TBasic::Now() { return static_cast<std::uint32_t>(Clock.elapsed()) + 1000u; }

QImage TBasic::ShownImage() const {
  if (!Screen) return {};
  platform::Display& display = *Screen;
  const uchar* bits = display.Pixels();
  int w = display.Width(), h = display.Height(), pitch = display.Pitch();
  switch (display.Layout()) {
    case platform::PixelLayout::Rgb32: return QImage(bits, w, h, pitch, QImage::Format_RGB32);
    case platform::PixelLayout::Rgb565: return QImage(bits, w, h, pitch, QImage::Format_RGB16);
    case platform::PixelLayout::Rgb555: return QImage(bits, w, h, pitch, QImage::Format_RGB555);
    case platform::PixelLayout::Rgb24: return QImage(bits, w, h, pitch, QImage::Format_BGR888);
    case platform::PixelLayout::Bgr24: return QImage(bits, w, h, pitch, QImage::Format_RGB888);
    case platform::PixelLayout::Palette8: {
      QImage image(bits, w, h, pitch, QImage::Format_Indexed8);
      const platform::NearestColour& colours = display.ActiveColours();
      QList<QRgb> table;
      for (int i = 0; i < 256; ++i) {
        platform::COLORREF c = i < colours.Count() ? colours.Entry(i) : 0;
        table.push_back(qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
      }
      image.setColorTable(table);
      return image;
    }
    default: {
      QImage image(w, h, QImage::Format_RGB32);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          platform::COLORREF c = display.ColourAt(x, y);
          image.setPixel(x, y, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        }
      return image;
    }
  }
}

// Black around the picture; the picture itself with repeated pixels, or smoothed
// when it is shrunk.
void TBasic::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  TPictureFit fit = PictureFit();
  QRect picture(fit.Left, fit.Top, fit.Width, fit.Height);
  for (const QRect& part : event->region().subtracted(picture)) painter.fillRect(part, Qt::black);
  if (!Screen) {
    painter.fillRect(picture, Qt::black);
    return;
  }
  painter.setRenderHint(QPainter::SmoothPixmapTransform, fit.Smooth);
  painter.drawImage(picture, ShownImage());
}

// The screen saver is held off while a game runs, where the desktop offers that.
void TBasic::InhibitScreenSaver(bool on) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  QDBusInterface saver(QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
                       QStringLiteral("org.freedesktop.ScreenSaver"), bus);
  if (!saver.isValid()) return;
  if (on) {
    QDBusReply<std::uint32_t> cookie =
        saver.call(QStringLiteral("Inhibit"), QStringLiteral("Tobrelle"), QStringLiteral("A game is running"));
    if (cookie.isValid()) ScreenSaverCookie = cookie.value();
  } else if (ScreenSaverCookie != 0) {
    saver.call(QStringLiteral("UnInhibit"), ScreenSaverCookie);
    ScreenSaverCookie = 0;
  }
}

namespace {
TBasic* RunningWindow = nullptr;  // the window RunGameWindow shows, while it does
}

void RunGameWindow(QWidget* parent, TGame& game) {
  TBasic window(parent, game);
  RunningWindow = &window;
  window.exec();
  RunningWindow = nullptr;
  window.StopGame();
  // What the game left (the stage set, the pace) is the launcher's again.
  game = window.Game;
  game.Host = nullptr;
}

bool EndRunningGameWindow() {
  if (!RunningWindow) return false;
  RunningWindow->EndWithoutAsking();
  return true;
}
