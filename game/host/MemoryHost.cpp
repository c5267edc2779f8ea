// A game host whose screen is a pixel buffer in memory.
#include "game/host/MemoryHost.h"

#include "game/objects/System.h"

namespace {
// The desktop a windowed game appears on, larger than either game size.
constexpr int DesktopWidth = 1024;
constexpr int DesktopHeight = 768;
}  // namespace

TMemoryHost::TMemoryHost(bool fullScreen, platform::PixelLayout layout) : FullScreen(fullScreen), Layout(layout) {}

TMemoryHost::~TMemoryHost() { AfterGameStop(); }

// As the game window does on its first show: the display set up in the chosen
// mode, then the text library with the plotter of the pixel kind.
void TMemoryHost::BeforeGameStart(const TGame& game) {
  AfterGameStop();
  ScreenWidth = game.ScreenWidth;
  ScreenHeight = game.ScreenHeight;
  if (FullScreen) {
    Device = std::make_unique<platform::Display>(DesktopWidth, DesktopHeight, platform::PixelLayout::Rgb32);
    Device->SetDepthLayout(Layout);
    BytesPerPixel = static_cast<std::uint16_t>(platform::BytesPerPixel(Layout));
  } else {
    Device = std::make_unique<platform::Display>(DesktopWidth, DesktopHeight, Layout);
  }
  Window = platform::CreateMemoryWindow(ScreenWidth, ScreenHeight);
  Window->MoveTo(0, 0);
  Host = std::make_unique<TDirectDrawHost>(*Device, Window);
  Host->SetUp(FullScreen);
  Host->StartText();
  FrameCount = -50;
  ActivationTick = Now();
}

void TMemoryHost::AfterGameStop() {
  Host.reset();
  platform::DestroyWindow(Window);
  Window = nullptr;
  Device.reset();
}

void TMemoryHost::DrawSprite(int x, int y, bool exact, const TRect& source, int surface) {
  THeadlessHost::DrawSprite(x, y, exact, source, surface);
  if (Host) Host->DrawSprite(x, y, exact, source, surface);
}

void TMemoryHost::PrintText(int x, int y, const std::string& text, bool outline, std::uint32_t colour) {
  THeadlessHost::PrintText(x, y, text, outline, colour);
  if (Host) Host->PrintText(x, y, text, outline, colour);
}

void TMemoryHost::FillBackSurface(std::uint32_t colour) {
  THeadlessHost::FillBackSurface(colour);
  if (Host) Host->FillBackSurface(colour);
}

void TMemoryHost::FillRect(const TRect& area, std::uint32_t colour) {
  THeadlessHost::FillRect(area, colour);
  if (Host) Host->FillRect(area, colour);
}

void TMemoryHost::BeginBoard() {
  if (Host) Host->BeginBoard();
}

void TMemoryHost::EndBoard() {
  if (Host) Host->EndBoard();
}

void TMemoryHost::PresentFrame(const TRect* source) {
  THeadlessHost::PresentFrame(source);
  if (Host) Host->PresentFrame(source);
}

std::uint32_t TMemoryHost::ShownColour(int x, int y) const { return Device ? Device->ColourAt(x, y) : 0; }
