// GDI-like bitmaps: device-independent pictures, memory device contexts and picture loading.
#pragma once

#include "platform/Gdi.h"
#include "platform/PixelFormat.h"
#include "platform/Resources.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

/// A device-independent bitmap held in memory. Indexed bitmaps (1, 4 or 8 bits) keep one index per
/// pixel and their colour table; direct ones (16, 24 or 32 bits) keep colours. Writing a colour to
/// an indexed bitmap stores the nearest table colour; to a 16-bit one, its 5-5-5 reduction.
class Bitmap : public DrawTarget {
 public:
  /// Largest width or height and largest pixel count a bitmap may have.
  static constexpr int kMaxSide = 32767;
  static constexpr std::int64_t kMaxPixels = 16 * 1024 * 1024;

  /// An indexed bitmap, all pixels index 0; null for a bad size, a bit count other than 1, 4, 8
  /// or a table that is empty or longer than 2 to the power bitCount.
  static std::unique_ptr<Bitmap> Indexed(int width, int height, int bitCount, const std::vector<COLORREF>& table);
  /// A direct-colour bitmap of 16, 24 or 32 bits, all black; null for a bad size or bit count.
  static std::unique_ptr<Bitmap> Direct(int width, int height, int bitCount);

  ~Bitmap() override;
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  int BitsPerPixel() const override { return bitCount_; }
  COLORREF ReadColour(int x, int y) const override;
  COLORREF WriteColour(int x, int y, COLORREF colour) override;

  bool IsIndexed() const { return bitCount_ <= 8; }
  /// The colour table of an indexed bitmap (empty for a direct one).
  const std::vector<COLORREF>& ColourTable() const { return table_; }
  /// The stored index of a pixel of an indexed bitmap (inside the bitmap; 0 for a direct one).
  /// An index past the end of the table reads as black.
  std::uint8_t IndexAt(int x, int y) const;
  /// Stores an index (inside the bitmap, indexed bitmaps only; others ignore it).
  void SetIndex(int x, int y, std::uint8_t index);
  /// The stored indices of row y (0 <= y < height) of an indexed bitmap, left to right; empty for
  /// a direct bitmap.
  std::span<const std::uint8_t> IndexRow(int y) const;
  std::span<std::uint8_t> IndexRow(int y);

  /// A copy of width x height pixels, each the nearest pixel of this one; null for a bad size.
  std::unique_ptr<Bitmap> Resized(int width, int height) const;

  /// The memory device context the bitmap is selected into, or null.
  HDC SelectedInto() const { return selectedInto_; }

 private:
  Bitmap(int width, int height, int bitCount);
  std::size_t Offset(int x, int y) const { return std::size_t(y) * std::size_t(width_) + std::size_t(x); }

  friend class DeviceContext;
  int width_, height_, bitCount_;
  std::vector<COLORREF> table_;
  NearestColour matcher_;
  std::vector<std::uint8_t> indices_;  // indexed bitmaps, top row first
  std::vector<COLORREF> colours_;      // direct bitmaps, top row first
  HDC selectedInto_ = nullptr;
};
using HBITMAP = Bitmap*;

/// The size of a bitmap as GetObject reports it.
struct BITMAP {
  std::int32_t bmType = 0;
  std::int32_t bmWidth = 0;
  std::int32_t bmHeight = 0;
  std::int32_t bmWidthBytes = 0;  ///< bytes per row of the bitmap's file form (rows padded to 4)
  std::uint16_t bmPlanes = 1;
  std::uint16_t bmBitsPixel = 0;
};

/// Fills *info for the bitmap; 1 on success, 0 for a null bitmap or a null info.
int GetObject(HBITMAP bitmap, BITMAP* info);

/// Frees a bitmap from LoadImage or CreateBitmap; 1 on success, 0 for null or for a bitmap that
/// is still selected into a device context (it is then kept, so the context never dangles).
int DeleteObject(HBITMAP bitmap);

/// A new memory device context with nothing selected (reference is ignored: every memory context
/// here can take any bitmap). Free it with DeleteDC.
HDC CreateCompatibleDC(HDC reference);

/// Frees a memory device context, deselecting its bitmap; 1 on success, 0 for null or a context
/// that is not a memory context (window and surface contexts are given back with ReleaseDC).
int DeleteDC(HDC dc);

/// Selects a bitmap into a memory device context; returns the bitmap selected before (null for
/// none). Null when dc is not a memory context or the bitmap is selected into another context.
HBITMAP SelectObject(HDC dc, HBITMAP bitmap);

/// Makes an indexed or direct bitmap as Bitmap::Indexed and Bitmap::Direct do, owned by the caller
/// until DeleteObject.
HBITMAP CreateBitmap(int width, int height, int bitCount, const std::vector<COLORREF>& table);

/// LoadImage's image types and flags.
constexpr unsigned IMAGE_BITMAP = 0;
constexpr unsigned LR_LOADFROMFILE = 0x10;
constexpr unsigned LR_CREATEDIBSECTION = 0x2000;

/// Loads a bitmap: with LR_LOADFROMFILE, name is a .bmp file's path and module is ignored;
/// otherwise name is a bitmap resource of module (letter case ignored). cx and cy 0 keep the
/// bitmap's own width and height; other values make a bitmap of that size, scaled to nearest
/// pixels. Every bitmap here is device-independent, so LR_CREATEDIBSECTION changes nothing.
/// Null when the type is not IMAGE_BITMAP, a size is negative, or nothing loadable has that name;
/// the caller owns the result until DeleteObject.
HBITMAP LoadImage(HINSTANCE module, const std::string& name, unsigned type, int cx, int cy, unsigned flags);

/// The outcome of reading a picture: the bitmap, or a message saying what failed and where.
struct BitmapLoad {
  std::unique_ptr<Bitmap> bitmap;
  std::string error;
};

/// Reads a .bmp file; the error names the file and the offset of the fault.
BitmapLoad LoadBitmapFile(const std::string& path);

/// Reads the bytes of a .bmp file; name is used in the error only.
BitmapLoad DecodeBitmapFile(std::span<const std::uint8_t> bytes, const std::string& name);

/// Reads a packed device-independent bitmap (a bitmap resource: information header, colour table,
/// pixel rows); name is used in the error only.
BitmapLoad DecodeBitmapResource(std::span<const std::uint8_t> bytes, const std::string& name);

}  // namespace platform
