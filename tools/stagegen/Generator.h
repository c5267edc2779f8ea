// Random stages built from a recipe, kept when the solver finds them worth playing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Random.h"
#include "StageText.h"
#include "game/core/Solver.h"

namespace stagegen {

enum TWater : std::uint8_t { waNone, waRiver, waPools };
enum TGoal : std::uint8_t { goPile, goToilet };

// What a random stage is made of; each range is [low, high].
struct TRecipe {
  int Width[2];   // inner columns, without the outer wall
  int Height[2];  // inner rows
  int Blocks[2];
  int WallPercent[2];  // walls among the inner cells
  int Marked[2];       // marked floor cells
  TWater Water;
  int RiverWidth[2];  // rows (or columns) of a river
  int Pools[2];       // water cells of pools
  TGoal Goal;
};

// A stage the solver has solved, with its measures and its robust command string.
struct TCandidate {
  TOldStage Stage;
  TSolveResult Result;
  std::string Commands;
  std::vector<int> Removed;  // cells Simplify emptied, in order
  double SolveMs = 0;        // time of the solver's search (for reports only)
};

// The difficulty the stage sets are ordered by, from the solver's measures:
// 16 * log2(positions + 1) + 12 * pushes + steps (integer arithmetic only, so
// every machine orders the same way).
int Difficulty(const TSolveResult& result);

// What a solution asks of the player, for choosing stages.
struct TFeatures {
  int BlocksPushed = 0;  // different blocks moved
  int Sinks = 0;         // blocks sunk into water
  int Taken = 0;         // blocks taken by a toilet
  int Stopped = 0;       // slides ended against another block
  int Reused = 0;        // pushes of a block already pushed before
};
TFeatures FeaturesOf(const TCandidate& candidate);

// Builds one random stage from the recipe (not yet checked).
TOldStage RandomStage(const TRecipe& recipe, TRandom& random);

// Solves a stage within the position limit and makes its command string; empty
// when it has no solution, is too big to solve, or its commands exceed what a
// solution line may hold (255 characters).
std::optional<TCandidate> Evaluate(const TOldStage& stage, std::size_t maxPositions);

// The walk frames (1..40) at which the real playback, on the stage loaded by the
// game's own old-format converter, does not clear it with `commands`.
std::vector<int> FailingOnGame(const TOldStage& stage, const std::string& commands);

// The position limit of every search of the generator.
constexpr std::size_t SearchLimit = 1'000'000;

// The stage with the element on each of `cells` taken away (blocks, walls,
// water and marked floor become the floor they stood on), as Simplify does.
TOldStage RemoveElements(TOldStage stage, const std::vector<int>& cells);

// Takes away, one at a time, the blocks, walls, water and marked cells that the
// stage does not need: an element goes when the stage stays solvable with at
// least as many pushes and nearly the same difficulty (a trial search may grow
// to twice the stage's own). One pass over the board, in cell order; the cells
// emptied are listed in the result's Removed. Fewer things on the board, same puzzle.
TCandidate Simplify(TCandidate candidate, std::size_t maxPositions);

// A text key equal for two stages that play the same: the used part of the
// board, cut to its bounding box, in the smallest of its eight turns and
// mirror images.
std::string ShapeKey(const TOldStage& stage);

}  // namespace stagegen
