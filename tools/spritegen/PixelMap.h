// Small pictures written as text: one character per pixel, looked up in a legend of inks.
#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "Canvas.h"

namespace spritegen {

/// Character to ink. '.' and ' ' are always transparent and need no entry.
using Legend = std::map<char, Ink>;

/// A text picture: rows separated by newlines (leading and trailing blank lines are ignored).
class PixelMap {
 public:
  /// Parses the text; throws std::invalid_argument for ragged rows or a character the legend lacks.
  PixelMap(std::string_view text, const Legend& legend);
  int Width() const { return width_; }
  int Height() const { return static_cast<int>(rows_.size()); }
  /// Draws the picture with its top-left corner at (x, y) of the pen's cell, mirrored left to right
  /// when asked; transparent characters leave the cell as it was.
  void Draw(Pen& pen, int x, int y, bool mirrored = false) const;

 private:
  int width_ = 0;
  std::vector<std::vector<Ink>> rows_;
};

}  // namespace spritegen
