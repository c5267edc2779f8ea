// Reading the .bmp picture format and its resource form (the layout is documented in BmpFile.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform {

/// Where the parts of a checked device-independent bitmap lie within its bytes.
struct DibLayout {
  int width = 0;
  int height = 0;  ///< always positive; topDown says the row order
  bool topDown = false;
  int bitCount = 0;      ///< 1, 4, 8, 16, 24 or 32
  int tableEntries = 0;  ///< colour-table entries stored after the header
  int colourCount = 0;   ///< entries an indexed picture uses (0 for direct colour)
  std::size_t headerOffset = 0;
  std::size_t headerSize = 0;  ///< biSize
  std::size_t tableOffset = 0;
  std::size_t bitsOffset = 0;
  std::size_t stride = 0;  ///< bytes per stored row
};

/// A checked layout, or the fault found.
struct DibCheck {
  DibLayout layout;
  std::string error;  ///< empty when the layout is good
};

/// Checks a whole .bmp file; errors begin with name and give the offset of the fault.
DibCheck CheckBmpFile(std::span<const std::uint8_t> bytes, const std::string& name);

/// Checks a packed bitmap (a bitmap resource: header, colour table, rows).
DibCheck CheckPackedDib(std::span<const std::uint8_t> bytes, const std::string& name);

/// Little-endian readers; the caller makes sure the bytes are there.
inline std::uint32_t ReadU32(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16) |
         (std::uint32_t(b[at + 3]) << 24);
}
inline std::uint16_t ReadU16(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint16_t(b[at] | (b[at + 1] << 8));
}

}  // namespace platform
