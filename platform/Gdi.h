// Device contexts, colours and pixel access: the small part of a GDI-like drawing layer the game uses.
#pragma once

#include <cstdint>

namespace platform {

/// A colour value 0x00BBGGRR: red in bits 0-7, green in 8-15, blue in 16-23.
using COLORREF = std::uint32_t;

/// The "no colour" value: returned by pixel operations that could not be carried out.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

/// Builds a colour from its three components.
constexpr COLORREF RGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return COLORREF(red) | (COLORREF(green) << 8) | (COLORREF(blue) << 16);
}
/// The red, green and blue components of a colour.
constexpr std::uint8_t GetRValue(COLORREF colour) { return std::uint8_t(colour); }
constexpr std::uint8_t GetGValue(COLORREF colour) { return std::uint8_t(colour >> 8); }
constexpr std::uint8_t GetBValue(COLORREF colour) { return std::uint8_t(colour >> 16); }

/// A rectangle: left and top are inside, right and bottom just outside.
struct RECT {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};

/// Anything a device context can draw on: a window's client area, a surface, a bitmap.
/// Coordinates handed to ReadColour and WriteColour are always inside Width() x Height().
class DrawTarget {
 public:
  virtual ~DrawTarget() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  /// Bits per stored pixel (what GetDeviceCaps reports as BITSPIXEL).
  virtual int BitsPerPixel() const = 0;
  /// The colour of the pixel as stored (after the target's own colour reduction).
  virtual COLORREF ReadColour(int x, int y) const = 0;
  /// Stores the colour as near as the target's format allows; returns the colour actually stored.
  virtual COLORREF WriteColour(int x, int y, COLORREF colour) = 0;
};

class Bitmap;

/// A device context: a drawing handle on one target. Window and surface contexts are bound to
/// their target for life; a memory context (made by CreateCompatibleDC, Bitmap.h) draws on
/// whatever bitmap is selected into it, and on nothing before the first selection.
class DeviceContext {
 public:
  /// A context bound to target for life.
  explicit DeviceContext(DrawTarget* target) : target_(target), memory_(false) {}
  /// A memory context with nothing selected.
  DeviceContext() : target_(nullptr), memory_(true) {}
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;
  ~DeviceContext();

  /// The current target, or null when there is nothing to draw on.
  DrawTarget* Target() const { return target_; }
  bool IsMemory() const { return memory_; }
  /// The bitmap selected into a memory context, or null.
  Bitmap* Selected() const { return selected_; }
  /// Selects bitmap (null: none) into a memory context; returns the previous one. A bitmap
  /// already selected into another context is refused: the result is then null and nothing
  /// changes, as it is for a context that is not a memory context.
  Bitmap* Select(Bitmap* bitmap);

 private:
  DrawTarget* target_;
  bool memory_;
  Bitmap* selected_ = nullptr;
};
using HDC = DeviceContext*;

/// Writes one pixel; returns the colour actually written (the nearest the target can hold),
/// CLR_INVALID for a null or target-less context or a point outside the target.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);

/// Reads one pixel; CLR_INVALID for a null or target-less context or a point outside the target.
COLORREF GetPixel(HDC dc, int x, int y);

/// The raster operations StretchBlt knows.
constexpr std::uint32_t SRCCOPY = 1;

/// Copies the source rectangle (sx, sy, sw, sh) of src onto the destination rectangle (x, y, w, h)
/// of dest, stretching or shrinking by picking the nearest source pixel for each destination pixel.
/// Colours are converted as each target's SetPixel does (the nearest palette colour on 8 bits).
/// Destination pixels outside dest, or whose source pixel lies outside src, are left alone.
/// Returns 1 when the copy ran, 0 for a null context, a context without target, a size <= 0
/// (mirroring is not supported) or a raster operation other than SRCCOPY.
int StretchBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, std::uint32_t rop);

/// What GetDeviceCaps can be asked.
enum DeviceCapability : int { HORZRES = 1, VERTRES = 2, BITSPIXEL = 3, PLANES = 4 };

/// The target's width (HORZRES), height (VERTRES), bits per pixel (BITSPIXEL) or 1 (PLANES);
/// 0 for a null or target-less context or an unknown index.
int GetDeviceCaps(HDC dc, int index);

}  // namespace platform
