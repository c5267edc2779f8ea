// Pixel layouts of surfaces and their conversions between colours and stored pixel values.
#pragma once

#include "platform/Gdi.h"

#include <array>
#include <cstdint>
#include <optional>

namespace platform {

/// How one pixel is stored. The names follow the display host's pixel kinds.
enum class PixelLayout : std::uint8_t {
  Palette8,  ///< 8 bits, a palette index
  Rgb565,    ///< 16 bits: red 11-15, green 5-10, blue 0-4
  Rgb555,    ///< 16 bits: red 10-14, green 5-9, blue 0-4 (bit 15 unused)
  Bgr565,    ///< 16 bits: blue 11-15, green 5-10, red 0-4
  Rgb24,     ///< 24 bits, memory order blue, green, red
  Bgr24,     ///< 24 bits, memory order red, green, blue
  Rgb32,     ///< 32 bits: blue 0-7, green 8-15, red 16-23, top byte 0
};

/// Every layout, for tables of cases.
inline constexpr std::array<PixelLayout, 7> kAllLayouts = {
    PixelLayout::Palette8, PixelLayout::Rgb565, PixelLayout::Rgb555, PixelLayout::Bgr565,
    PixelLayout::Rgb24,    PixelLayout::Bgr24,  PixelLayout::Rgb32};

/// A short name ("Rgb565", ...) for messages and test names.
const char* LayoutName(PixelLayout layout);

/// Bytes per pixel: 1, 2, 3 or 4.
constexpr int BytesPerPixel(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::Palette8: return 1;
    case PixelLayout::Rgb565:
    case PixelLayout::Rgb555:
    case PixelLayout::Bgr565: return 2;
    case PixelLayout::Rgb24:
    case PixelLayout::Bgr24: return 3;
    case PixelLayout::Rgb32: return 4;
  }
  return 1;
}

/// Bits per pixel: 8, 16, 24 or 32.
inline int BitsPerPixel(PixelLayout layout) { return 8 * BytesPerPixel(layout); }

/// The bit masks of red, green and blue within the stored value (all 0 for Palette8).
struct ChannelMasks {
  std::uint32_t red = 0, green = 0, blue = 0;
};
ChannelMasks MasksOf(PixelLayout layout);

/// The layout with this bit count and these masks (masks are ignored for 8 bits), if any.
std::optional<PixelLayout> LayoutFromMasks(int bits, std::uint32_t red, std::uint32_t green, std::uint32_t blue);

/// The stored value of a colour in a direct-colour layout; each channel is cut to its width by
/// dropping low bits. Bits 24-31 of the colour are ignored. For Palette8 the result is 0.
std::uint32_t EncodeColour(PixelLayout layout, COLORREF colour);

/// The colour of a stored value in a direct-colour layout; short channels are widened by repeating
/// their top bits, so full intensity stays full (31 -> 255). For Palette8 the result is black.
COLORREF DecodeColour(PixelLayout layout, std::uint32_t value);

/// Reads the stored value at p (little-endian, BytesPerPixel bytes).
std::uint32_t LoadPixel(PixelLayout layout, const std::uint8_t* p);

/// Writes the low BytesPerPixel bytes of value at p (little-endian); no other byte is touched.
void StorePixel(PixelLayout layout, std::uint8_t* p, std::uint32_t value);

/// Finds the nearest entry of a colour table by squared distance in red, green and blue; the lowest
/// index wins a tie. Results are cached per colour, so repeated colours cost one lookup.
class NearestColour {
 public:
  NearestColour() = default;
  /// Sets the table (at most 256 colours; more are ignored) and empties the cache.
  void SetTable(const COLORREF* colours, int count);
  int Count() const { return count_; }
  COLORREF Entry(int index) const { return table_[std::size_t(index)]; }
  /// The index nearest to colour (bits 24-31 ignored); 0 for an empty table.
  std::uint8_t Match(COLORREF colour) const;

 private:
  std::uint8_t Search(COLORREF colour) const;

  std::array<COLORREF, 256> table_{};
  int count_ = 0;
  struct Slot {
    COLORREF colour = CLR_INVALID;
    std::uint8_t index = 0;
  };
  mutable std::array<Slot, 1024> cache_{};
};

}  // namespace platform
