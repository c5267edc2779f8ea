// The stage audit: pieces that do nothing, land nothing ever reaches, and what the first frame
// leaves off the screen; and the pruning that takes the idle pieces away.
//
// Pieces. A stage's pieces are its blocks, its marked cells and its inner water (water not
// joined to the sea: the sea, the water joined through water to the board's rim, is the frame
// of the island and never a piece). A piece is taken away thus: a block is lifted off the board;
// a marked cell, and an inner water cell, become plain ground at the cell's own height (taking
// water away leaves the land under it). A piece does nothing when the stage without it is still
// solved with the same fewest pushes and, among those, the same fewest steps; a removal that makes
// the stage unsolvable, easier or harder means the piece does something (a water cell the figure
// must walk around does something: it shapes her way). A decoy that only tempts a wrong plan
// therefore counts as idle here.
//
// Land. A cell is land when the figure may stand on its floor (grass, planks, cobbles, ground,
// filled water, a toilet) and it is at ground level (height 0) or a raised cell she could walk
// onto from her start by the shape of the board alone (never climbing, over floors she may stand
// on or water a block may fill, blocks ignored). Any other raised cell is a wall: it shapes the
// board but is never stood on. Land is reached when, in some push-position reachable from the
// start, the figure can walk onto it, or a block rests on it or slides over it.
//
// The first frame. The classic camera keeps the figure at a fixed point (game/core/ViewFrame.h);
// the goal (every toilet and pile) and every block must be drawn whole on the surface (640 x 480
// unless told) in the frame the stage starts with, their pictures where the renderer puts them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/Solver.h"

struct TAuditLimits {
  // Each solve: the stage as it stands, then once per piece taken away.
  TSolverLimits Solver;
  // The exploration of every push-position for the land reached. Beyond either limit only the
  // cells that no block and no walk could reach even on the empty board are reported.
  std::size_t MaxPositions = 300'000;
  std::size_t MaxBytes = std::size_t{1} << 30;
  // The first frame on 800 x 600 instead of 640 x 480.
  bool HighResolution = false;
  // The solves of the pieces taken away run on this many threads side by side (each may hold
  // Solver.MaxBytes); the answer is the same for every count.
  int Threads = 1;
};

enum TPieceKind : std::uint8_t { pkBlock, pkMarked, pkWater };

struct TPiece {
  TPieceKind Kind = pkBlock;
  int Cell = 0;  // row * 17 + column
  friend bool operator==(const TPiece&, const TPiece&) = default;
};

// What stands off the screen at the start.
enum TShownKind : std::uint8_t { skToilet, skPile, skBlock };

struct TOffScreen {
  TShownKind Kind = skBlock;
  int Cell = 0;
  friend bool operator==(const TOffScreen&, const TOffScreen&) = default;
};

struct TAudit {
  TSolveStatus Status = ssNoSolution;  // of the stage as it stands; pieces are judged only when solved
  int Pushes = 0;
  int Steps = 0;
  std::vector<TPiece> Pieces;     // every piece, blocks first, then marked cells, then water, each row-major
  std::vector<TPiece> Idle;       // those that do nothing, in the same order
  std::vector<TPiece> Undecided;  // those whose removal the solver could not settle within its limits
  std::vector<int> UnreachedLand; // land never reached, row-major
  bool ReachComplete = false;     // every push-position was explored (else see TAuditLimits)
  std::size_t ReachPositions = 0; // push-positions explored
  std::vector<TOffScreen> OffScreen;  // goals, then blocks, row-major

  // Nothing idle, undecided, unreached or off screen, and the stage solved.
  bool Clean() const {
    return Status == ssSolved && Idle.empty() && Undecided.empty() && UnreachedLand.empty() && OffScreen.empty();
  }
};

// Audits a stage; the same board and limits give the same answer on every machine. Throws
// std::invalid_argument when the figure or a block is off the board.
TAudit AuditStage(const TSolverBoard& board, const TAuditLimits& limits = {});

// The sea: the water joined through water to the board's rim.
std::array<bool, CellCount> SeaOf(const TSolverBoard& board);

// The pieces of a stage in the audit's order (see TAudit::Pieces).
std::vector<TPiece> PiecesOf(const TSolverBoard& board);

// The stage with one piece taken away (as the header says); a piece that is not there changes nothing.
TSolverBoard WithoutPiece(const TSolverBoard& board, const TPiece& piece);

struct TPruned {
  TSolverBoard Board;
  std::vector<TPiece> Removed;  // in the order they were taken away
};

// Takes idle pieces away one at a time until none is left: the pieces are tried in the audit's
// order, each against the board as the removals before it left it, and the round is made again
// while it removed something. The fewest pushes and steps never change. A stage that is not
// solved within the limits comes back as it was.
TPruned PruneStage(const TSolverBoard& board, const TAuditLimits& limits = {});

// The findings as plain lines, one each (none for a clean stage), cells as (column, row).
std::vector<std::string> AuditLines(const TAudit& audit);
// The audit as one JSON object on one line (no line end).
std::string AuditJson(int stage, const TAudit& audit);
