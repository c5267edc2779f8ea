// The sheet as palette indices, and a pen that draws inside one cell of it.
#pragma once

#include <cstdint>
#include <vector>

#include "Layout.h"
#include "Palette.h"

namespace spritegen {

/// A picture of palette indices, rows top to bottom; every pixel starts transparent.
class Image {
 public:
  Image(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  /// The index at (x, y); transparent outside the picture.
  Ink At(int x, int y) const;
  /// Sets (x, y) to ink (which may be kClear here); points outside are ignored.
  void Set(int x, int y, Ink ink);
  const std::vector<Ink>& Pixels() const { return pixels_; }

 private:
  int width_, height_;
  std::vector<Ink> pixels_;
};

/// Draws into one cell of an image in cell coordinates. Points outside the cell are dropped, so no
/// picture can spill into a neighbour; drawing with the transparent index is a programming error.
class Pen {
 public:
  Pen(Image& image, Rect cell) : image_(image), cell_(cell) {}
  int Width() const { return cell_.width; }
  int Height() const { return cell_.height; }
  /// Paints one pixel; throws std::logic_error for ink kClear.
  void Plot(int x, int y, Ink ink);
  /// The ink already at (x, y) of the cell; kClear outside it.
  Ink At(int x, int y) const;
  /// Fills the axis-aligned rectangle [x0, x1] x [y0, y1] (inclusive).
  void Fill(int x0, int y0, int x1, int y1, Ink ink);
  /// A one-pixel line between two points (Bresenham).
  void Line(int x0, int y0, int x1, int y1, Ink ink);
  /// A filled ellipse centred at (cx, cy) with radii rx, ry (in pixels, may be fractional).
  void Ellipse(double cx, double cy, double rx, double ry, Ink ink);

 private:
  Image& image_;
  Rect cell_;
};

/// A deterministic hash of a point and a seed, for textures that look random but never change.
std::uint32_t Hash(int x, int y, std::uint32_t seed);

}  // namespace spritegen
