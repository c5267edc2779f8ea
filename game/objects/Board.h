// The isometric board view: drawing it around the figure, and mapping between
// screen points and cells.
#pragma once

#include "game/core/Geometry.h"

class TCharacter;

// Draws the part of the board around the player figure, floors on two levels,
// piles, toilets and objects, with the figure at a fixed screen point. In edit
// mode a cell above level 1 also shows its height on the face that is drawn.
void RenderBoard();
// The cell whose ground-level top face holds the back-surface point (for the
// view of the last RenderBoard; heights and the walk offset are not counted).
TPoint CellAtPoint(int x, int y);
// The top-left corner of the cell's 60 x 28 top-face box at ground level.
TPoint CellBoxOrigin(int col, int row);
// The stage editor's aid: a number (a height) in the sheet's digit plaques,
// centred on the point.
void DrawNumber(int value, TPoint centre);
// How far a moving object has come from its cell, in screen pixels.
TPoint WalkOffset(const TCharacter& object);
