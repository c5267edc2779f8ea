// Test helper: a display with a DirectDraw object on it and surfaces in any pixel layout.
#pragma once

#include "platform/DirectDraw.h"

#include <gtest/gtest.h>

namespace platform {

/// A 640 x 480 desktop (Rgb565 unless told otherwise) and a DirectDraw object at the normal level.
class SurfaceFixture {
 public:
  explicit SurfaceFixture(PixelLayout desktop = PixelLayout::Rgb565) : display(640, 480, desktop) {
    EXPECT_EQ(DirectDrawCreate(&display, &dd, nullptr), DD_OK);
    EXPECT_EQ(dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
  }
  ~SurfaceFixture() {
    if (dd) dd->Release();
  }
  SurfaceFixture(const SurfaceFixture&) = delete;
  SurfaceFixture& operator=(const SurfaceFixture&) = delete;

  /// An off-screen surface of width x height in layout (video memory unless told otherwise).
  DirectDrawSurface* Offscreen(int width, int height, PixelLayout layout, std::uint32_t extraCaps = 0) {
    DDSURFACEDESC desc;
    desc.dwSize = kSurfaceDescSize;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | extraCaps;
    desc.dwWidth = std::uint32_t(width);
    desc.dwHeight = std::uint32_t(height);
    desc.ddpfPixelFormat = PixelFormatOf(layout);
    DirectDrawSurface* surface = nullptr;
    EXPECT_EQ(dd->CreateSurface(&desc, &surface, nullptr), DD_OK);
    return surface;
  }

  /// Writes a stored value straight into a surface's memory through a lock.
  static void Poke(DirectDrawSurface* surface, int x, int y, std::uint32_t value) {
    DDSURFACEDESC desc;
    desc.dwSize = kSurfaceDescSize;
    ASSERT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    auto* row = static_cast<std::uint8_t*>(desc.lpSurface) + std::ptrdiff_t(y) * desc.lPitch;
    StorePixel(surface->Layout(), row + std::ptrdiff_t(x) * BytesPerPixel(surface->Layout()), value);
    ASSERT_EQ(surface->Unlock(nullptr), DD_OK);
  }

  /// Fills a whole surface with a stored value.
  static void FillAll(DirectDrawSurface* surface, std::uint32_t value) {
    DDBLTFX fx;
    fx.dwFillColor = value;
    ASSERT_EQ(surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
  }

  Display display;
  DirectDraw* dd = nullptr;
};

}  // namespace platform
