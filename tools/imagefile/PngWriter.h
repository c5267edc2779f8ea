// A minimal PNG encoder for preview pictures: 8-bit RGBA, uncompressed deflate blocks.
#pragma once

#include <cstdint>
#include <vector>

namespace imagefile {

/// A true-colour picture, 4 bytes (red, green, blue, alpha) per pixel, rows top to bottom.
struct RgbaImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
  RgbaImage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}
  void Set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);
};

/// The complete PNG file bytes of the picture (layout documented in PngWriter.cpp).
std::vector<std::uint8_t> EncodePng(const RgbaImage& image);

}  // namespace imagefile
