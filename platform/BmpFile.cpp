// The .bmp picture format: checking a file or a bitmap resource before its pixels are read.
//
// A .bmp file, all numbers little-endian:
//   offset  size  field
//   0       2     "BM"
//   2       4     file size (not trusted)
//   6       4     reserved
//   10      4     bfOffBits: where the pixel rows begin, from the start of the file
//   14            the information header. A bitmap resource is the same bytes from here on, with the
//                 pixel rows right after the colour table (no bfOffBits).
// Information header (biSize 40; the longer forms of 52, 56, 108 and 124 bytes add fields that are
// ignored here; the old 12-byte form is refused):
//   +0   4  biSize
//   +4   4  biWidth, > 0
//   +8   4  biHeight: > 0 the rows are stored bottom row first, < 0 top row first
//   +12  2  biPlanes, 1
//   +14  2  biBitCount: 1, 4, 8 (indices into the colour table), 16, 24, 32 (direct colour)
//   +16  4  biCompression: 0 (none); run-length and bit-field forms are refused
//   +20  4  biSizeImage (not trusted)
//   +24  8  resolution (ignored)
//   +32  4  biClrUsed: colour-table entries; 0 means 2 to the power biBitCount for <= 8 bits
//   +36  4  biClrImportant (ignored)
// Colour table: biSize bytes after the header's start, entries of 4 bytes blue, green, red, reserved.
// Pixel rows: each padded to a multiple of 4 bytes. 1, 4 and 8 bits hold indices, the leftmost pixel
// in the high bits of a byte; 16 bits are x-rrrrr-ggggg-bbbbb words; 24 bits blue, green, red bytes;
// 32 bits blue, green, red, unused.
#include "platform/BmpFile.h"

#include "platform/Bitmap.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

constexpr std::size_t kFileHeaderSize = 14;

std::string Fault(const std::string& name, std::size_t offset, const std::string& what) {
  return name + ": " + what + " (offset " + std::to_string(offset) + ")";
}

bool KnownHeaderSize(std::uint32_t size) {
  return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// Checks the information header at layout.headerOffset and fills the layout up to the colour table.
std::string CheckHeader(std::span<const std::uint8_t> b, const std::string& name, DibLayout& layout) {
  std::size_t h = layout.headerOffset;
  if (b.size() < h + 4) return Fault(name, h, "file ends before the information header");
  std::uint32_t size = ReadU32(b, h);
  if (!KnownHeaderSize(size)) return Fault(name, h, "unsupported information header size " + std::to_string(size));
  if (b.size() < h + size) return Fault(name, h, "file ends inside the information header");

  std::int32_t width = std::int32_t(ReadU32(b, h + 4));
  std::int32_t height = std::int32_t(ReadU32(b, h + 8));
  if (width <= 0 || width > Bitmap::kMaxSide)
    return Fault(name, h + 4, "width " + std::to_string(width) + " out of range");
  if (height == 0 || height < -Bitmap::kMaxSide || height > Bitmap::kMaxSide)
    return Fault(name, h + 8, "height " + std::to_string(height) + " out of range");
  if (std::int64_t(width) * std::abs(height) > Bitmap::kMaxPixels) return Fault(name, h + 4, "picture too large");
  if (ReadU16(b, h + 12) != 1) return Fault(name, h + 12, "plane count is not 1");
  int bits = ReadU16(b, h + 14);
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    return Fault(name, h + 14, "unsupported bit count " + std::to_string(bits));
  std::uint32_t compression = ReadU32(b, h + 16);
  if (compression != 0)
    return Fault(name, h + 16, "compressed pictures are not supported (method " + std::to_string(compression) + ")");
  std::uint32_t used = ReadU32(b, h + 32);
  if (used > 256) return Fault(name, h + 32, "colour count " + std::to_string(used) + " exceeds 256");

  layout.width = width;
  layout.height = std::abs(height);
  layout.topDown = height < 0;
  layout.bitCount = bits;
  layout.headerSize = size;
  layout.tableOffset = h + size;
  if (bits <= 8) {
    int full = 1 << bits;
    layout.tableEntries = used == 0 ? full : int(used);
    layout.colourCount = std::min(layout.tableEntries, full);
  } else {
    layout.tableEntries = int(used);
    layout.colourCount = 0;
  }
  layout.stride = ((std::size_t(width) * std::size_t(bits) + 31) / 32) * 4;
  std::size_t tableEnd = layout.tableOffset + std::size_t(layout.tableEntries) * 4;
  if (bits <= 8 && b.size() < tableEnd) return Fault(name, layout.tableOffset, "file ends inside the colour table");
  return {};
}

std::string CheckRows(std::span<const std::uint8_t> b, const std::string& name, const DibLayout& layout) {
  std::size_t need = layout.stride * std::size_t(layout.height);
  if (layout.bitsOffset > b.size() || b.size() - layout.bitsOffset < need)
    return Fault(name, layout.bitsOffset,
                 "pixel rows end early: " + std::to_string(need) + " bytes needed, " +
                     std::to_string(layout.bitsOffset > b.size() ? 0 : b.size() - layout.bitsOffset) + " present");
  return {};
}

}  // namespace

DibCheck CheckBmpFile(std::span<const std::uint8_t> bytes, const std::string& name) {
  DibCheck check;
  if (bytes.size() < kFileHeaderSize) {
    check.error = Fault(name, 0, "file too short for a .bmp header");
    return check;
  }
  if (bytes[0] != 'B' || bytes[1] != 'M') {
    check.error = Fault(name, 0, "not a .bmp file (no \"BM\" signature)");
    return check;
  }
  check.layout.headerOffset = kFileHeaderSize;
  check.error = CheckHeader(bytes, name, check.layout);
  if (!check.error.empty()) return check;
  std::size_t bitsOffset = ReadU32(bytes, 10);
  std::size_t tableEnd = check.layout.tableOffset;
  if (check.layout.bitCount <= 8) tableEnd += std::size_t(check.layout.tableEntries) * 4;
  if (bitsOffset < tableEnd) {
    check.error =
        Fault(name, 10, "pixel offset " + std::to_string(bitsOffset) + " points into the header or colour table");
    return check;
  }
  check.layout.bitsOffset = bitsOffset;
  check.error = CheckRows(bytes, name, check.layout);
  return check;
}

DibCheck CheckPackedDib(std::span<const std::uint8_t> bytes, const std::string& name) {
  DibCheck check;
  check.layout.headerOffset = 0;
  check.error = CheckHeader(bytes, name, check.layout);
  if (!check.error.empty()) return check;
  check.layout.bitsOffset = check.layout.tableOffset + std::size_t(check.layout.tableEntries) * 4;
  check.error = CheckRows(bytes, name, check.layout);
  return check;
}

}  // namespace platform
