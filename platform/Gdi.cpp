// Pixel access and stretching copies through device contexts.
#include "platform/Gdi.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

DrawTarget* TargetAt(HDC dc, int x, int y) {
  if (dc == nullptr) return nullptr;
  DrawTarget* target = dc->Target();
  if (target == nullptr) return nullptr;
  if (x < 0 || y < 0 || x >= target->Width() || y >= target->Height()) return nullptr;
  return target;
}

// The source coordinate sampled for destination step i of n over a source span of m: the source
// pixel under the centre of the destination pixel. 64-bit so that huge sizes cannot overflow.
std::int64_t Sample(int start, int i, int n, int m) {
  return start + (2 * std::int64_t(i) + 1) * m / (2 * std::int64_t(n));
}

}  // namespace

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
  DrawTarget* target = TargetAt(dc, x, y);
  return target ? target->WriteColour(x, y, colour) : CLR_INVALID;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  DrawTarget* target = TargetAt(dc, x, y);
  return target ? target->ReadColour(x, y) : CLR_INVALID;
}

int StretchBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, std::uint32_t rop) {
  if (!dest || !src || !dest->Target() || !src->Target() || rop != SRCCOPY) return 0;
  if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return 0;
  DrawTarget& to = *dest->Target();
  const DrawTarget& from = *src->Target();

  // Only destination pixels inside the target are visited, however large the rectangle.
  int firstColumn = int(std::clamp<std::int64_t>(-std::int64_t(x), 0, w));
  int lastColumn = int(std::clamp<std::int64_t>(std::int64_t(to.Width()) - x, 0, w));
  int firstRow = int(std::clamp<std::int64_t>(-std::int64_t(y), 0, h));
  int lastRow = int(std::clamp<std::int64_t>(std::int64_t(to.Height()) - y, 0, h));
  std::vector<std::int64_t> columns;
  for (int i = firstColumn; i < lastColumn; ++i) columns.push_back(Sample(sx, i, w, sw));

  for (int j = firstRow; j < lastRow; ++j) {
    std::int64_t row = Sample(sy, j, h, sh);
    if (row < 0 || row >= from.Height()) continue;
    for (int i = firstColumn; i < lastColumn; ++i) {
      std::int64_t column = columns[std::size_t(i - firstColumn)];
      if (column < 0 || column >= from.Width()) continue;
      to.WriteColour(x + i, y + j, from.ReadColour(int(column), int(row)));
    }
  }
  return 1;
}

int GetDeviceCaps(HDC dc, int index) {
  if (!dc || !dc->Target()) return 0;
  const DrawTarget& target = *dc->Target();
  switch (index) {
    case HORZRES: return target.Width();
    case VERTRES: return target.Height();
    case BITSPIXEL: return target.BitsPerPixel();
    case PLANES: return 1;
    default: return 0;
  }
}

}  // namespace platform
