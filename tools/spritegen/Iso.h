// Geometry of one isometric floor block inside its 60 x 45 cell.
//
// The board's cells sit on a lattice whose steps are (+30, -14) and (+30, +14), one level being 13
// pixels. A block's top face is a diamond with 2:1 edges, 28 rows high, whose rows are 4, 8, ... 56,
// 56, ... 8, 4 pixels wide around the cell's middle; those widths make the diamonds of neighbouring
// cells tile the plane exactly, the 4-pixel tips of one cell filling the notches beside the 56-pixel
// rows of the next. The face starts 4 rows below the top of the cell, so that it lies where the game's
// pointer picking and hover outlines put a cell's top face (41 pixels above the foot point, 1 to the
// left of it); its sides are one level (13 pixels) high and end on the bottom edge, the foot point
// being the middle of that edge. A block raised one level therefore stands exactly on the face below,
// and the water, drawn one level lower, starts exactly where the sides of the land end.
#pragma once

namespace spritegen::iso {

constexpr int kFaceTop = 4;      // first cell row of the top face
constexpr int kFaceRows = 28;    // rows of the top face
constexpr int kSideRows = 13;    // height of the side faces: one level
constexpr int kFirstColumn = 2;  // leftmost column of the block (its face is 56 wide)
constexpr int kLastColumn = 57;
constexpr int kMiddle = 30;  // first column of the right half (the foot point's column)
constexpr int kAxis = 57;    // the largest face coordinate along either axis (0..57)

/// First and last column of top-face row `row` (0..27).
constexpr int FaceLeft(int row) { return 28 - 2 * (row < 14 ? row : 27 - row); }
constexpr int FaceRight(int row) { return 31 + 2 * (row < 14 ? row : 27 - row); }

/// Whether the cell pixel (x, y) lies on the top face.
constexpr bool OnFace(int x, int y) {
  const int row = y - kFaceTop;
  return row >= 0 && row < kFaceRows && x >= FaceLeft(row) && x <= FaceRight(row);
}

/// The last cell row of the top face in column x (kFirstColumn..kLastColumn).
constexpr int FaceBottom(int x) {
  const int row = x < kMiddle ? (x + 26) / 2 : (85 - x) / 2;
  return kFaceTop + (row > 27 ? 27 : row);
}

/// Whether the cell pixel (x, y) lies on a side face.
constexpr bool OnSide(int x, int y) {
  if (x < kFirstColumn || x > kLastColumn) return false;
  const int top = FaceBottom(x) + 1;
  return y >= top && y < top + kSideRows;
}

/// Face coordinates of a top-face pixel. u runs from the back-left edge (0, toward row - 1) to the
/// front-right edge (57, toward row + 1); v from the front-left edge (0, toward column - 1) to the
/// back-right edge (57, toward column + 1). Lines of constant u or v are the face's 2:1 edges.
constexpr int FaceU(int x, int y) { return x + 2 * (y - kFaceTop) - 28; }
constexpr int FaceV(int x, int y) { return x - 2 * (y - kFaceTop) + 26; }

/// Depth of a side pixel below the face edge: 0 just under the edge, kSideRows - 1 at the bottom.
constexpr int SideDepth(int x, int y) { return y - FaceBottom(x) - 1; }

}  // namespace spritegen::iso
