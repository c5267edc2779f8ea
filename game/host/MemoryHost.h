// A game host whose screen is a pixel buffer in memory: the real drawing code on
// real surfaces, with the scripted keys and fake clock of the headless host.
// Used by tests, benchmarks and `mirelon-tool shot`.
#pragma once

#include <memory>

#include "game/core/HeadlessSession.h"
#include "game/host/DirectDrawHost.h"
#include "platform/Display.h"

class TMemoryHost : public THeadlessHost {
 public:
  // Full screen in `layout` (its depth becomes BytesPerPixel), or a window on a
  // desktop of that layout.
  TMemoryHost(bool fullScreen, platform::PixelLayout layout);
  ~TMemoryHost() override;

  void BeforeGameStart(const TGame& game) override;
  void AfterGameStop() override;
  void DrawSprite(int x, int y, bool exact, const TRect& source, int surface) override;
  void PrintText(int x, int y, const std::string& text, bool outline, std::uint32_t colour) override;
  void FillBackSurface(std::uint32_t colour) override;
  void FillRect(const TRect& area, std::uint32_t colour) override;
  void PresentFrame(const TRect* source) override;
  void BeginBoard() override;
  void EndBoard() override;

  // The colour (0x00BBGGRR) shown at a point of the game's picture.
  std::uint32_t ShownColour(int x, int y) const;
  TDirectDrawHost& Display() { return *Host; }
  platform::Display& Screen() { return *Device; }

 private:
  bool FullScreen;
  platform::PixelLayout Layout;
  std::unique_ptr<platform::Display> Device;
  platform::HWND Window = nullptr;
  std::unique_ptr<TDirectDrawHost> Host;
};
