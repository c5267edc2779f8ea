// The isometric board view: drawing it around the figure, and mapping between
// screen points and cells.
#pragma once

#include "game/core/Geometry.h"

#include "game/core/View.h"  // RenderBoard: floors on two levels, piles, toilets and objects,
                             // with the figure at a fixed screen point; in edit mode a cell
                             // above level 1 also shows its height on the face that is drawn.

class TCharacter;
class TGameHost;

// The cell whose ground-level top face holds the back-surface point (for the
// view of the last RenderBoard; heights and the walk offset are not counted).
TPoint CellAtPoint(const TGame& game, int x, int y);
// The top-left corner of the cell's 60 x 28 top-face box at ground level.
TPoint CellBoxOrigin(const TGame& game, int col, int row);
// The stage editor's aid: a number (a height) in the sheet's digit plaques,
// centred on the point.
void DrawNumber(TGameHost& host, int value, TPoint centre);
// How far a moving object has come from its cell, in screen pixels.
TPoint WalkOffset(const TCharacter& object);
