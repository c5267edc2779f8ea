// The list of all sheet cells, for the generator's own checks and the tests.
#include "Layout.h"

namespace spritegen {

// Gathers the rectangles group by group: 36 floor tiles, 12 figures, 5 piles, the toilet, 2
// pointers, 2 hover boxes, the caption bar and 10 digits, 69 in all. A new rectangle function in
// Layout.h must be added here too, or callers will not see its cell.
std::vector<Rect> AllCells() {
  std::vector<Rect> cells;
  for (int kind = 0; kind < kFloorKinds; ++kind)
    for (int variant = 0; variant < kEdgeVariants; ++variant) cells.push_back(FloorTileRect(kind, variant));
  for (int facing = 0; facing < kFacings; ++facing)
    for (int frame = 0; frame < kWalkFrames; ++frame) cells.push_back(FigureRect(facing, frame));
  for (int frame = 0; frame < kPileFrames; ++frame) cells.push_back(PileRect(frame));
  cells.push_back(ToiletRect());
  for (int picture = 0; picture < kPointerPictures; ++picture) cells.push_back(PointerRect(picture));
  cells.push_back(FlatBoxRect());
  cells.push_back(WireBoxRect());
  cells.push_back(CaptionBarRect());
  for (int n = 0; n < kHeightDigits; ++n) cells.push_back(HeightDigitRect(n));
  return cells;
}

}  // namespace spritegen
