// The overview: while Tab is held the whole board is shown at once, shrunk to a small
// isometric map in the colours of the floor tiles, with the figure, the toilets and the
// stage's counters.
#pragma once

#include <string>

#include "game/core/Geometry.h"
#include "game/core/View.h"  // DrawOverviewIfHeld

class TGame;
struct TStageCounters;

// Where the overview puts the board on a screen of the given size: a cell's top face is
// a diamond 2 * HalfWidth wide and 2 * HalfHeight high, a raised cell stands Rise higher.
struct TOverviewLayout {
  int HalfWidth = 0;
  int HalfHeight = 0;
  int Rise = 0;
  TPoint Centre;  // the centre of the board's middle cell (8, 8)
};
TOverviewLayout OverviewLayout(int screenWidth, int screenHeight);
// The centre of the top face of cell (col, row) at ground level.
TPoint OverviewCell(const TOverviewLayout& layout, int col, int row);
// "걸음 12  밀기 3  되돌리기 0  힌트 0", in Wansung.
std::string CountersLine(const TStageCounters& counters);
// Draws the overview into the back surface (over everything).
void DrawOverview(TGame& game);
