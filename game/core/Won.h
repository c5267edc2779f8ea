// The won rule: which move clears a stage, and how a position at rest can still be won.
#pragma once

#include "game/core/CMap.h"
#include "game/core/Direction.h"

// A stage is cleared in the frame a move ends on a floor that clears for what moved: the figure's
// step onto a toilet, or a pushed block arriving on a pile (where its slide always ends). Nothing
// that only stands on such a floor clears anything: a figure that starts on a toilet and pushes
// from there, or a block that starts on a pile, has not cleared the stage.
constexpr bool StepClears(int floorKind) { return FloorRules(floorKind).FigureClears; }
constexpr bool ArrivalClears(int floorKind) { return FloorRules(floorKind).Block == baRests; }

// A position at rest (nothing moving) is never won as it stands; its next move may win it:
//  - a walk whose last step enters a toilet: any toilet the figure can walk to, and the one it
//    stands on only by stepping off onto a neighbour just as high and back (StepBackDirection);
//  - a push whose slide ends on a pile.
// So every search counts a win only after a move, and its start as not won.

// The direction in which a figure standing on `cell` can step off and back on, or -1 (it stands
// on a raised cell, or everything around is walled, taken or not to be walked on). `mayEnter(from,
// to)` is the figure's step test on the board at rest, with the figure's own cell free; it is only
// asked about cells on the board.
template <class TMayEnter>
int StepBackDirection(int cell, TMayEnter&& mayEnter) {
  const int col = cell % BoardSize, row = cell / BoardSize;
  for (int d = 0; d < DirectionCount; ++d) {
    TPoint delta = DeltaOf(static_cast<TDirection>(d));
    if (!OnBoard(col + delta.X, row + delta.Y)) continue;
    int next = CellIndex(col + delta.X, row + delta.Y);
    if (mayEnter(cell, next) && mayEnter(next, cell)) return d;
  }
  return -1;
}
