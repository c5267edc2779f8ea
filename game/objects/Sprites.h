// Where each picture lies on the sprite sheet (surface 1), 640 x 480, colour 0 transparent.
#pragma once

#include "game/core/Geometry.h"

namespace sheet {
constexpr int Surface = 1;

constexpr TRect Cell(int left, int top, int width, int height) { return TRect{left, top, left + width, top + height}; }
// Floor tile of kind k (0..8) with edge variant e (0..3).
constexpr TRect FloorTile(int k, int e) { return Cell(60 * e, 45 * k + 2, 60, 45); }
// The player figure facing f (0..3) in walking frame a (0..2).
constexpr TRect Figure(int f, int a) { return Cell(251 + 55 * a, 71 * f + 1, 54, 70); }
// The block is the filled-water tile with both edges.
constexpr TRect Block = FloorTile(5, 3);
// The pile in animation frame m (0..4).
constexpr TRect Pile(int m) { return Cell(43 * m + 1, 406, 42, 42); }
constexpr TRect Toilet = Cell(216, 406, 42, 47);
// The pointer, picture n (0 or 1).
constexpr TRect Pointer(int n) { return Cell(416 + 18 * n, 0, 18, 18); }
constexpr TRect FlatBox = Cell(452, 0, 60, 28);
constexpr TRect WireBox = Cell(512, 0, 60, 41);
constexpr TRect CaptionBar = Cell(249, 285, 313, 30);
// The stage editor's digit plaque n (0..9), for heights the board does not show.
constexpr int DigitWidth = 9, DigitHeight = 11;
constexpr TRect HeightDigit(int n) { return Cell(420 + 10 * n, 48, DigitWidth, DigitHeight); }
}  // namespace sheet
