// The display device in memory: the desktop's pixels, its modes and its palette.
#pragma once

#include "platform/DDrawTypes.h"
#include "platform/PixelFormat.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace platform {

class DirectDraw;
class DirectDrawPalette;

/// A display device whose screen is a pixel buffer in memory. DirectDraw objects are made on it
/// (DirectDrawCreate); it must outlive them. Its primary surfaces draw into its pixels.
class Display {
 public:
  /// A desktop of width x height pixels in layout, all black. The display offers the modes
  /// 640 x 480, 800 x 600 and the desktop's size at 8, 16, 24 and 32 bits, in the layouts
  /// Palette8, Rgb565, Rgb24 and Rgb32 unless SetDepthLayout says otherwise. The system palette,
  /// used on 8 bits until a program sets its own, is the 3-3-2 colour cube.
  Display(int width, int height, PixelLayout layout);
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;
  ~Display();

  /// The current mode and pixels.
  int Width() const { return width_; }
  int Height() const { return height_; }
  PixelLayout Layout() const { return layout_; }
  int Pitch() const { return pitch_; }
  std::uint8_t* Pixels() { return pixels_.data(); }
  const std::uint8_t* Pixels() const { return pixels_.data(); }
  /// The colour shown at (x, y) (8 bits: through the active palette); CLR_INVALID outside.
  COLORREF ColourAt(int x, int y) const;

  /// The layout SetDisplayMode picks for a bit depth of 8, 16, 24 or 32 (the depth follows the
  /// layout, so Rgb555 serves 16 bits).
  void SetDepthLayout(PixelLayout layout);
  /// Offers one more screen size.
  void AddModeSize(int width, int height);
  /// The layout of a mode of width x height at bits per pixel, when the display offers it.
  std::optional<PixelLayout> ModeLayout(int width, int height, int bits) const;

  /// Replaces the system palette (256 entries).
  void SetSystemPalette(const std::array<PALETTEENTRY, 256>& entries);
  /// The colours in use on 8 bits: the palette set on a primary surface, else the system palette.
  const NearestColour& ActiveColours() const;

  /// For tests: as when another program takes the display for a moment, every primary surface,
  /// every back buffer and every surface not in system memory loses its memory.
  void LoseSurfaces() { ++generation_; }
  /// For tests: while false, Restore of a lost surface fails with DDERR_WRONGMODE, as when the
  /// program owning the display is not the active one.
  void SetRestoreAllowed(bool allowed) { restoreAllowed_ = allowed; }
  bool RestoreAllowed() const { return restoreAllowed_; }
  /// For tests and benchmarks: while true, every blit on this display's surfaces goes through the
  /// plain one-pixel-at-a-time copy instead of the fast kernels, so that the two can be compared.
  void SetReferenceCopies(bool reference) { referenceCopies_ = reference; }
  bool ReferenceCopies() const { return referenceCopies_; }

 private:
  friend class DirectDraw;
  friend class DirectDrawSurface;
  friend class DirectDrawPalette;

  void SetMode(int width, int height, PixelLayout layout);
  void RestoreDesktopMode() { SetMode(desktopWidth_, desktopHeight_, desktopLayout_); }
  std::uint64_t Generation() const { return generation_; }

  int width_ = 0, height_ = 0, pitch_ = 0;
  PixelLayout layout_;
  std::vector<std::uint8_t> pixels_;
  int desktopWidth_, desktopHeight_;
  PixelLayout desktopLayout_;
  std::map<int, PixelLayout> depthLayouts_;
  std::set<std::pair<int, int>> sizes_;
  NearestColour systemColours_;
  const DirectDrawPalette* realized_ = nullptr;  // the palette on a primary surface, if any
  DirectDraw* exclusiveOwner_ = nullptr;
  std::uint64_t generation_ = 1;
  bool restoreAllowed_ = true;
  bool referenceCopies_ = false;
};

/// The bytes from one row to the next for width pixels of layout: rounded up to 16 bytes, so that
/// code assuming the pitch to be width x bytes per pixel shows its fault on odd widths.
int PitchFor(int width, PixelLayout layout);

/// The 3-3-2 colour cube: entry i has red ((i >> 5) & 7) * 255 / 7, green ((i >> 2) & 7) * 255 / 7,
/// blue (i & 3) * 255 / 3, flags 0.
std::array<PALETTEENTRY, 256> ColourCubePalette();

}  // namespace platform
