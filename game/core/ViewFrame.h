// The board view's geometry, apart from the drawing: which cells the view around the figure
// visits, where each cell's foot point lies on the back surface, and where the pictures of what
// stands on a cell land. A column step is (+30, -14) on screen, a row step (+30, +14), a height
// level 13 pixels up.
#pragma once

#include "game/core/Geometry.h"

constexpr int ViewHalfWidth = 7;  // cells per strip: 2 * 7 + 1
constexpr int LevelLift = 13;     // pixels per height level

// The view around the figure's cell: strips above and below the centre strip, and the centre.
struct TViewFrame {
  int HalfHeight = 20;
  TPoint Centre;
  // The first strip's row and the centre's column (TSystem::ViewOrigin).
  constexpr TPoint Origin() const { return {Centre.X, Centre.Y - HalfHeight}; }
};

constexpr TViewFrame ViewAround(TPoint figureCell, bool highResolution) {
  if (highResolution) return {24, {figureCell.X + 11, figureCell.Y + 6}};
  return {20, {figureCell.X + 10, figureCell.Y + 5}};
}

// The back surface's size.
constexpr TPoint SurfaceSize(bool highResolution) { return highResolution ? TPoint{800, 600} : TPoint{640, 480}; }

// Calls visit(col, row, x, y) for every cell of the view with its foot point, the figure's walk
// offset `scroll` taken off: strips top to bottom, each strip's cells left to right.
template <typename TVisit>
void VisitView(const TViewFrame& view, TPoint scroll, TVisit visit) {
  for (int strip = 0; strip <= 2 * view.HalfHeight; ++strip) {
    int baseY = 14 * strip + 14;
    int firstX = strip % 2 == 0 ? -30 : 0;
    for (int k = 0; k < 2 * ViewHalfWidth + 1; ++k) {
      int col = view.Centre.X - ViewHalfWidth - strip / 2 + k;
      int row = view.Centre.Y - view.HalfHeight + (strip + 1) / 2 + k;
      visit(col, row, firstX + 60 * k - scroll.X, baseY - scroll.Y);
    }
  }
}

// Whether the view visits the cell (a cell it does not visit is never drawn), and its foot point
// with nothing moving.
bool FootPointInView(const TViewFrame& view, int col, int row, TPoint& foot);

// Where the pictures of what stands on a cell go, from the cell's foot point and height: the
// point handed to the sprite copy (the picture's foot point) and the picture's size.
constexpr int PileLift = 18;    // a pile's foot point above the cell's
constexpr int ToiletLift = 22;  // a toilet's
constexpr int ObjectLift = 20;  // an object's drawing point
constexpr int BlockDrop = 7;    // a block's picture below its drawing point
constexpr TPoint PileSize{42, 42};
constexpr TPoint ToiletSize{42, 47};
constexpr TPoint BlockSize{60, 45};

// The rectangle a picture of `size` covers when drawn with its foot point at `foot` (the
// middle of its bottom edge, as the sprite copy places it).
constexpr TRect PictureAt(TPoint foot, TPoint size) {
  int left = foot.X - (size.X + 1) / 2;
  return {left, foot.Y - size.Y, left + size.X, foot.Y};
}

constexpr TRect PilePicture(TPoint cellFoot, int height) {
  return PictureAt({cellFoot.X, cellFoot.Y - PileLift - LevelLift * height}, PileSize);
}
constexpr TRect ToiletPicture(TPoint cellFoot, int height) {
  return PictureAt({cellFoot.X, cellFoot.Y - ToiletLift - LevelLift * height}, ToiletSize);
}
constexpr TRect BlockPicture(TPoint cellFoot, int height) {
  return PictureAt({cellFoot.X, cellFoot.Y - LevelLift * height - ObjectLift + BlockDrop}, BlockSize);
}

// Whether the rectangle lies whole on a surface of `size`.
constexpr bool WhollyOn(const TRect& rect, TPoint size) {
  return rect.Left >= 0 && rect.Top >= 0 && rect.Right <= size.X && rect.Bottom <= size.Y;
}
