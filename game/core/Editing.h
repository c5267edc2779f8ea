// Stage editing on one cell: raise, lower, paint, and add or remove an object.
#pragma once

class TGame;

constexpr int MaxEditHeight = 9;

// Height + 1, up to 9.
void RaiseCell(TGame& game, int col, int row);
// Height - 1, down to 0.
void LowerCell(TGame& game, int col, int row);
// Floor kind := the brush.
void PaintCell(TGame& game, int col, int row);
// Adds a block on an empty cell (while fewer than 50 numbers are in use), or
// removes the object on the cell, keeping the numbers 1..ObjectCount dense: the
// highest-numbered object gives up its number and cell to the removed one.
// The figure is never removed when it is the only object; a cell reserved by a
// running move is left alone. A move of the removed object, or of the one
// taking its number, stops where it is.
void ToggleObject(TGame& game, int col, int row);
