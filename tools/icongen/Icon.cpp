// The program's icon drawn from the girl's picture on the sprite sheet.
#include "Icon.h"

#include <algorithm>
#include <stdexcept>

#include "tools/spritegen/Layout.h"

namespace icongen {
namespace {

/// A part of the sheet in true colour; alpha 0 where the sheet is transparent.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  const std::uint8_t* At(int x, int y) const { return &rgba[(std::size_t(y) * width + x) * 4]; }
};

/// The rectangle's pixels in true colour.
Picture Cut(const platform::Bitmap& sheet, spritegen::Rect rect) {
  Picture out{rect.width, rect.height, std::vector<std::uint8_t>(std::size_t(rect.width) * rect.height * 4, 0)};
  const auto& table = sheet.ColourTable();
  for (int y = 0; y < rect.height; ++y)
    for (int x = 0; x < rect.width; ++x) {
      const std::uint8_t index = sheet.IndexAt(rect.left + x, rect.top + y);
      if (index == 0 || index >= table.size()) continue;
      const platform::COLORREF c = table[index];
      std::uint8_t* p = &out.rgba[(std::size_t(y) * rect.width + x) * 4];
      p[0] = platform::GetRValue(c);
      p[1] = platform::GetGValue(c);
      p[2] = platform::GetBValue(c);
      p[3] = 255;
    }
  return out;
}

/// The smallest rectangle of the picture holding all its opaque pixels (width 0 when none).
spritegen::Rect OpaqueBounds(const Picture& picture) {
  int left = picture.width, top = picture.height, right = -1, bottom = -1;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      if (picture.At(x, y)[3] != 0) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (right < 0) return {0, 0, 0, 0};
  return {left, top, right - left + 1, bottom - top + 1};
}

Picture Crop(const Picture& picture, spritegen::Rect rect) {
  Picture out{rect.width, rect.height, std::vector<std::uint8_t>(std::size_t(rect.width) * rect.height * 4)};
  for (int y = 0; y < rect.height; ++y)
    std::copy_n(picture.At(rect.left, rect.top + y), std::size_t(rect.width) * 4,
                &out.rgba[std::size_t(y) * rect.width * 4]);
  return out;
}

/// One pixel of the picture scaled by inner / longest: the average of an 8 x 8 grid of samples,
/// colours weighted by their alpha. Whole numbers only, so every machine gives the same result.
void Reduced(const Picture& picture, int longest, int inner, int ox, int oy, std::uint8_t out[4]) {
  constexpr int kGrid = 8;
  std::uint32_t sum[3] = {0, 0, 0}, alpha = 0;
  for (int j = 0; j < kGrid; ++j)
    for (int i = 0; i < kGrid; ++i) {
      const int sx = (2 * (ox * kGrid + i) + 1) * longest / (2 * kGrid * inner);
      const int sy = (2 * (oy * kGrid + j) + 1) * longest / (2 * kGrid * inner);
      if (sx >= picture.width || sy >= picture.height) continue;
      const std::uint8_t* p = picture.At(sx, sy);
      for (int c = 0; c < 3; ++c) sum[c] += std::uint32_t(p[c]) * p[3];
      alpha += p[3];
    }
  for (int c = 0; c < 3; ++c) out[c] = alpha ? std::uint8_t((sum[c] + alpha / 2) / alpha) : 0;
  out[3] = std::uint8_t((alpha + kGrid * kGrid / 2) / (kGrid * kGrid));
}

}  // namespace

imagefile::RgbaImage DrawIcon(const platform::Bitmap& sheet, int size) {
  if (!sheet.IsIndexed() || sheet.Width() != spritegen::kSheetWidth || sheet.Height() != spritegen::kSheetHeight)
    throw std::runtime_error("the sprite sheet is not an indexed 640 x 480 picture");
  if (size < 8) throw std::runtime_error("an icon is at least 8 pixels wide");
  const Picture figure = Cut(sheet, spritegen::FigureRect(0, 0));
  spritegen::Rect bounds = OpaqueBounds(figure);
  if (bounds.width == 0) throw std::runtime_error("the girl's picture on the sprite sheet is empty");
  bounds.height = std::min(bounds.height, bounds.width);  // head and shoulders
  const Picture picture = Crop(figure, bounds);

  const int margin = std::max(1, size / 16);
  const int inner = size - 2 * margin;
  const int longest = std::max(picture.width, picture.height);
  // A whole enlargement keeps the pixel art sharp; where it would leave much of the icon empty
  // the picture is scaled by averaging instead.
  int factor = inner / longest;
  if (factor * longest * 5 < inner * 4) factor = 0;
  const int width = factor ? picture.width * factor : (picture.width * inner + longest - 1) / longest;
  const int height = factor ? picture.height * factor : (picture.height * inner + longest - 1) / longest;
  const int left = (size - width) / 2, top = (size - height) / 2;

  imagefile::RgbaImage icon(size, size);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t px[4];
      if (factor)
        std::copy_n(picture.At(x / factor, y / factor), 4, px);
      else
        Reduced(picture, longest, inner, x, y, px);
      if (px[3] != 0) icon.Set(left + x, top + y, px[0], px[1], px[2], px[3]);
    }
  return icon;
}

}  // namespace icongen
