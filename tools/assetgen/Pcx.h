// An 8-bit PCX encoder, and the indexed picture it encodes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace assetgen {

// A picture of palette indices with its 256-colour palette.
struct IndexedImage {
  IndexedImage(int width, int height)
      : Width(width), Height(height), Pixels(static_cast<std::size_t>(width) * height) {}
  std::uint8_t& At(int x, int y) { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
  std::uint8_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
  // Sets a pixel; points outside the picture are ignored.
  void Set(int x, int y, std::uint8_t index) {
    if (x >= 0 && y >= 0 && x < Width && y < Height) At(x, y) = index;
  }

  int Width;
  int Height;
  std::vector<std::uint8_t> Pixels;  // rows from the top
  std::array<std::array<std::uint8_t, 3>, 256> Palette{};
};

// The PCX file of an image: version 5, run-length encoded, one 8-bit plane, the 256-colour
// palette block at the end. Runs never cross a row.
std::vector<std::uint8_t> EncodePcx(const IndexedImage& image);

}  // namespace assetgen
