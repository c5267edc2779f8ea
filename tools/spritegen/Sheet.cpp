// Assembles the sprite sheet from its parts, and renders previews of it.
#include "Sheet.h"

namespace spritegen {

Image BuildSheet() {
  Image sheet(kSheetWidth, kSheetHeight);
  DrawFloorTiles(sheet);
  DrawFigures(sheet);
  DrawPiles(sheet);
  DrawToilet(sheet);
  DrawPointers(sheet);
  DrawHoverBoxes(sheet);
  DrawCaptionBar(sheet);
  DrawHeightDigits(sheet);
  return sheet;
}

RgbaImage Preview(const Image& sheet, int scale) {
  RgbaImage out(sheet.Width() * scale, sheet.Height() * scale);
  const auto& palette = Palette();
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      const Ink ink = sheet.At(x / scale, y / scale);
      if (ink == kClear) {
        const bool dark = ((x / 8) + (y / 8)) % 2 == 0;
        out.Set(x, y, dark ? 96 : 128, dark ? 96 : 128, dark ? 104 : 136);
      } else {
        out.Set(x, y, palette[ink].r, palette[ink].g, palette[ink].b);
      }
    }
  return out;
}

}  // namespace spritegen
