// The memory-only window and its device contexts.
#include "platform/Window.h"

#include <algorithm>

namespace platform {

Window::Window(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(std::size_t(width_) * std::size_t(height_), RGB(0, 0, 0)) {}

Window::~Window() = default;

COLORREF Window::ReadColour(int x, int y) const {
  return pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
}

COLORREF Window::WriteColour(int x, int y, COLORREF colour) {
  // The client area is true colour: only the flag byte is dropped.
  colour &= 0x00FFFFFF;
  pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = colour;
  return colour;
}

HDC Window::OpenDC() {
  openDCs_.push_back(std::make_unique<DeviceContext>(static_cast<DrawTarget*>(this)));
  return openDCs_.back().get();
}

bool Window::CloseDC(HDC dc) {
  auto found = std::find_if(openDCs_.begin(), openDCs_.end(), [dc](const auto& open) { return open.get() == dc; });
  if (found == openDCs_.end()) return false;
  openDCs_.erase(found);
  return true;
}

HWND CreateMemoryWindow(int width, int height) { return new Window(width, height); }

void DestroyWindow(HWND window) { delete window; }

HDC GetDC(HWND window) { return window ? window->OpenDC() : nullptr; }

int ReleaseDC(HWND window, HDC dc) { return (window && dc && window->CloseDC(dc)) ? 1 : 0; }

int WindowWidth(HWND window) { return window ? window->Width() : 0; }

int WindowHeight(HWND window) { return window ? window->Height() : 0; }

COLORREF WindowPixel(HWND window, int x, int y) {
  if (!window || x < 0 || y < 0 || x >= window->Width() || y >= window->Height()) return CLR_INVALID;
  return window->ReadColour(x, y);
}

int OpenDCCount(HWND window) { return window ? window->OpenDCs() : 0; }

}  // namespace platform
