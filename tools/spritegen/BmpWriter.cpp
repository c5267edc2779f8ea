// The 8-bit bitmap file writer.
//
// File layout (all numbers little-endian):
//   offset  size  field
//   0       2     "BM"
//   2       4     file size: 14 + 40 + 1024 + row bytes x height
//   6       4     reserved, 0
//   10      4     offset of the pixels: 14 + 40 + 1024 = 1078
//   14      4     information header size: 40
//   18      4     width
//   22      4     height, positive: rows are stored bottom-up
//   26      2     planes: 1
//   28      2     bits per pixel: 8
//   30      4     compression: 0 (none)
//   34      4     size of the pixel data: row bytes x height
//   38      4     horizontal resolution: 2835 pixels per metre (72 dpi)
//   42      4     vertical resolution: 2835
//   46      4     colours used: 256
//   50      4     important colours: 0 (all)
//   54      1024  colour table: 256 entries of blue, green, red, 0
//   1078    ...   pixels, one palette index per byte; the first stored row is the bottom row of the
//                 picture; each row is padded with zero bytes to a multiple of 4 bytes.
#include "BmpWriter.h"

#include <fstream>
#include <stdexcept>

namespace spritegen {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kColourTableSize = 256 * 4;

void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

std::uint32_t RowBytes(const Image& image) { return (static_cast<std::uint32_t>(image.Width()) + 3) & ~3u; }

void PutHeaders(std::vector<std::uint8_t>& out, const Image& image) {
  const std::uint32_t pixelBytes = RowBytes(image) * static_cast<std::uint32_t>(image.Height());
  const std::uint32_t pixelOffset = kFileHeaderSize + kInfoHeaderSize + kColourTableSize;
  out.push_back('B');
  out.push_back('M');
  Put32(out, pixelOffset + pixelBytes);
  Put32(out, 0);
  Put32(out, pixelOffset);
  Put32(out, kInfoHeaderSize);
  Put32(out, static_cast<std::uint32_t>(image.Width()));
  Put32(out, static_cast<std::uint32_t>(image.Height()));
  Put16(out, 1);
  Put16(out, 8);
  Put32(out, 0);
  Put32(out, pixelBytes);
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, 256);
  Put32(out, 0);
}

void PutColourTable(std::vector<std::uint8_t>& out, const std::array<Rgb, 256>& palette) {
  for (const Rgb& colour : palette) {
    out.push_back(colour.b);
    out.push_back(colour.g);
    out.push_back(colour.r);
    out.push_back(0);
  }
}

void PutPixels(std::vector<std::uint8_t>& out, const Image& image) {
  const std::uint32_t padding = RowBytes(image) - static_cast<std::uint32_t>(image.Width());
  for (int y = image.Height() - 1; y >= 0; --y) {
    for (int x = 0; x < image.Width(); ++x) out.push_back(image.At(x, y));
    for (std::uint32_t i = 0; i < padding; ++i) out.push_back(0);
  }
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const Image& image, const std::array<Rgb, 256>& palette) {
  std::vector<std::uint8_t> out;
  PutHeaders(out, image);
  PutColourTable(out, palette);
  PutPixels(out, image);
  return out;
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) throw std::runtime_error("cannot create " + path);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file.flush()) throw std::runtime_error("cannot write " + path);
}

}  // namespace spritegen
