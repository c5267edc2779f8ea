// Parsing and drawing of text pictures.
#include "PixelMap.h"

#include <stdexcept>
#include <string>

namespace spritegen {
namespace {

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  while (!lines.empty() && lines.front().find_first_not_of(' ') == std::string_view::npos) lines.erase(lines.begin());
  while (!lines.empty() && lines.back().find_first_not_of(' ') == std::string_view::npos) lines.pop_back();
  return lines;
}

Ink Lookup(char c, const Legend& legend) {
  if (c == '.' || c == ' ') return kClear;
  const auto found = legend.find(c);
  if (found == legend.end()) throw std::invalid_argument(std::string("pixel map: no ink for '") + c + "'");
  return found->second;
}

}  // namespace

PixelMap::PixelMap(std::string_view text, const Legend& legend) {
  const auto lines = SplitLines(text);
  if (lines.empty()) throw std::invalid_argument("pixel map: empty");
  width_ = static_cast<int>(lines.front().size());
  for (std::string_view line : lines) {
    if (static_cast<int>(line.size()) != width_) throw std::invalid_argument("pixel map: ragged rows");
    std::vector<Ink> row;
    for (char c : line) row.push_back(Lookup(c, legend));
    rows_.push_back(std::move(row));
  }
}

void PixelMap::Draw(Pen& pen, int x, int y, bool mirrored) const {
  for (int row = 0; row < Height(); ++row)
    for (int col = 0; col < width_; ++col) {
      const Ink ink = rows_[row][mirrored ? width_ - 1 - col : col];
      if (ink != kClear) pen.Plot(x + col, y + row, ink);
    }
}

}  // namespace spritegen
