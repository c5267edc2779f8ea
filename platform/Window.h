// A memory-only window: a client area of true-colour pixels reached through device contexts.
#pragma once

#include "platform/Gdi.h"

#include <memory>
#include <vector>

namespace platform {

/// A window whose client area is a pixel buffer in memory. It owns the device contexts handed out
/// by GetDC until they are released; all its state lives in the object, none in globals.
class Window : public DrawTarget {
 public:
  Window(int width, int height);
  ~Window() override;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  int BitsPerPixel() const override { return 32; }
  COLORREF ReadColour(int x, int y) const override;
  COLORREF WriteColour(int x, int y, COLORREF colour) override;

  /// A new device context on the client area, owned by the window until released.
  HDC OpenDC();
  /// Frees dc when it is one of this window's open contexts; false otherwise.
  bool CloseDC(HDC dc);
  int OpenDCs() const { return int(openDCs_.size()); }

  /// Where the client area's top-left pixel lies on the display (initially 0, 0); a clipper bound
  /// to the window limits blits onto the display to the client area there.
  int ScreenX() const { return screenX_; }
  int ScreenY() const { return screenY_; }
  void MoveTo(int screenX, int screenY) {
    screenX_ = screenX;
    screenY_ = screenY;
  }

 private:
  int width_;
  int height_;
  int screenX_ = 0;
  int screenY_ = 0;
  std::vector<COLORREF> pixels_;
  std::vector<std::unique_ptr<DeviceContext>> openDCs_;
};
using HWND = Window*;

/// A window with a client area of width x height pixels (negative sizes count as 0), all black.
HWND CreateMemoryWindow(int width, int height);
/// Destroys the window and any device context still open on it; null is ignored.
void DestroyWindow(HWND window);
/// A new device context on the window's client area; null for a null window.
HDC GetDC(HWND window);
/// 1 when dc was an open context of that window (it is then freed), else 0.
int ReleaseDC(HWND window, HDC dc);

/// For tests: the client area's size and pixels without a device context (CLR_INVALID outside),
/// and the number of contexts got and not yet released. All give 0 (or CLR_INVALID) for null.
int WindowWidth(HWND window);
int WindowHeight(HWND window);
COLORREF WindowPixel(HWND window, int x, int y);
int OpenDCCount(HWND window);

}  // namespace platform
