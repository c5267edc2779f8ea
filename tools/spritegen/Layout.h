// Where every picture lives on the 640 x 480 sprite sheet: the game copies these rectangles.
#pragma once

#include <vector>

namespace spritegen {

constexpr int kSheetWidth = 640;
constexpr int kSheetHeight = 480;

/// A rectangle of the sheet: left, top, width, height in sheet pixels.
struct Rect {
  int left, top, width, height;
  constexpr bool Contains(int x, int y) const { return x >= left && x < left + width && y >= top && y < top + height; }
};

constexpr int kFloorKinds = 9;
constexpr int kEdgeVariants = 4;
constexpr int kFacings = 4;
constexpr int kWalkFrames = 3;
constexpr int kPileFrames = 5;
constexpr int kPointerPictures = 2;

/// Floor tile of kind 0..8 (row) and edge variant 0..3 (column): a 60 x 45 isometric block.
constexpr Rect FloorTileRect(int kind, int variant) { return {60 * variant, 45 * kind + 2, 60, 45}; }
/// The girl facing 0..3 (row), walk frame 0..2 (column).
constexpr Rect FigureRect(int facing, int frame) { return {251 + 55 * frame, 71 * facing + 1, 54, 70}; }
/// The pushable block: the same cell as the filled-water tile with both back edges.
constexpr Rect BlockRect() { return FloorTileRect(5, 3); }
/// The pile, animation frame 0..4.
constexpr Rect PileRect(int frame) { return {43 * frame + 1, 406, 42, 42}; }
constexpr Rect ToiletRect() { return {216, 406, 42, 47}; }
/// The mouse pointer, picture 0 or 1 (the game alternates them frame by frame).
constexpr Rect PointerRect(int picture) { return {416 + 18 * picture, 0, 18, 18}; }
/// Hover outline of one cell's top face.
constexpr Rect FlatBoxRect() { return {452, 0, 60, 28}; }
/// Hover outline of a block: the top face and the sides of one level.
constexpr Rect WireBoxRect() { return {512, 0, 60, 41}; }
/// The bar behind the stage caption; the caption text is printed 78 pixels in and 7 down.
constexpr Rect CaptionBarRect() { return {249, 285, 313, 30}; }

/// A small plaque with the digit n (0..9), which the stage editor puts on raised cells and in its
/// hover box so that heights the board does not show can still be read.
constexpr int kHeightDigits = 10;
constexpr Rect HeightDigitRect(int n) { return {420 + 10 * n, 48, 9, 11}; }

/// Sheet row shared by the bottom of the kind-8 tiles and the top of the pile and toilet cells.
/// The tiles of that row leave it empty so that no picture leaks into another.
constexpr int kSharedRow = 406;

/// Every cell the game copies, each once (the block shares its cell with a floor tile and is not repeated).
std::vector<Rect> AllCells();

}  // namespace spritegen
