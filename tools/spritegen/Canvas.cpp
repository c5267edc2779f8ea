// Pixel storage and the clipped drawing primitives every picture is made with.
#include "Canvas.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace spritegen {

// Pixels lie row after row, so (x, y) is at y * width + x. The width is widened to size_t before
// the multiplication, which keeps the product out of int arithmetic.
Image::Image(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, kClear) {}

Ink Image::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return kClear;
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Image::Set(int x, int y, Ink ink) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = ink;
}

void Pen::Plot(int x, int y, Ink ink) {
  // Index 0 is the colour key: a visible pixel painted with it would turn into a hole in the game.
  if (ink == kClear) throw std::logic_error("drawing with the transparent colour");
  // The test is against the cell, not the sheet: Image::Set would accept a point past the cell's
  // edge. The ink test above comes first, so kClear throws even for a point that would be dropped.
  if (x < 0 || y < 0 || x >= cell_.width || y >= cell_.height) return;
  image_.Set(cell_.left + x, cell_.top + y, ink);
}

Ink Pen::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= cell_.width || y >= cell_.height) return kClear;
  return image_.At(cell_.left + x, cell_.top + y);
}

void Pen::Fill(int x0, int y0, int x1, int y1, Ink ink) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) Plot(x, y, ink);
}

void Pen::Line(int x0, int y0, int x1, int y1, Ink ink) {
  // dy is kept negative, so err balances both axes in one sum. From (0, 0) to (4, 2), dx = 4, dy =
  // -2 and err starts at 2; the pixels are (0, 0), (1, 1), (2, 1), (3, 2), (4, 2).
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Plot(x0, y0, ink);
    if (x0 == x1 && y0 == y1) return;
    // Both tests must use this one value, taken before err changes; when both pass, the step is
    // diagonal.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void Pen::Ellipse(double cx, double cy, double rx, double ry, Ink ink) {
  // Also keeps the divisions by rx and ry below away from zero.
  if (rx <= 0 || ry <= 0) return;
  const int y0 = static_cast<int>(std::floor(cy - ry)), y1 = static_cast<int>(std::ceil(cy + ry));
  const int x0 = static_cast<int>(std::floor(cx - rx)), x1 = static_cast<int>(std::ceil(cx + rx));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      // Pixel centres inside the ellipse are painted.
      const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
      if (u * u + v * v <= 1.0) Plot(x, y, ink);
    }
}

// x goes in before the rotation and y after it, so the two are not interchangeable. Unsigned
// arithmetic wraps, which makes negative coordinates and overflow well defined. Changing any
// constant changes every texture built on it.
std::uint32_t Hash(int x, int y, std::uint32_t seed) {
  std::uint32_t h = seed * 0x9E3779B9u;
  h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

}  // namespace spritegen
