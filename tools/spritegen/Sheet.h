// The sprite sheet as a whole, and the painters of its parts.
#pragma once

#include "Canvas.h"
#include "tools/imagefile/PngWriter.h"

namespace spritegen {

using imagefile::EncodePng;
using imagefile::RgbaImage;

/// Paints every picture of the game onto a new 640 x 480 sheet; the result is the same on every run.
Image BuildSheet();

/// The floor tiles: nine kinds in four edge variants each.
void DrawFloorTiles(Image& sheet);
/// Rows by which a floor tile's top face lies below the usual place (4 rows down in its cell): one
/// level for the filled water, whose stone is sunk flush with the water; 0 for every other tile,
/// the block included. A dropped face fills the cell to its bottom and has no sides.
int FaceDrop(int kind, int variant);
/// The walking girl: four facings, three frames each.
void DrawFigures(Image& sheet);
/// The girl's head seen from the front, 30 x 22 pixels, top-left corner at (x, y) of the pen's cell.
void PaintGirlHead(Pen& pen, int x, int y);
/// The five pictures of the animated pile, and the toilet.
void DrawPiles(Image& sheet);
void DrawToilet(Image& sheet);
/// The two pointer pictures, the flat and the wire hover boxes, and the caption bar.
void DrawPointers(Image& sheet);
void DrawHoverBoxes(Image& sheet);
void DrawCaptionBar(Image& sheet);
/// The ten digit plaques of the stage editor.
void DrawHeightDigits(Image& sheet);

/// The picture in true colour, enlarged `scale` times, transparent pixels shown as a grey checker.
RgbaImage Preview(const Image& sheet, int scale);

}  // namespace spritegen
