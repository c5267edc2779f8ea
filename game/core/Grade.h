// The measures of a stage's difficulty: how far its positions reach, how many of them are lost,
// how often random pushing wins, how narrow the first choice is, and one score built from them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/core/Solver.h"

struct TGradeLimits {
  // Positions the full exploration may hold, and the memory (bytes) it may take for them; beyond
  // either the counts are those of the part explored.
  std::size_t MaxPositions = 300'000;
  std::size_t MaxBytes = std::size_t{1} << 30;
  // Random pushing: runs from the start, the seed of their choices, and the pushes a run may make
  // before it counts as lost.
  int Samples = 10'000;
  std::uint64_t Seed = 1;
  int MaxRandomPushes = 100;
  // The solver's own budget, for the fewest pushes and steps.
  TSolverLimits Solver;
  // The measures of insight: how many pushes a lost position may still look alive for before it
  // counts as deep as any (a loss that can be pushed around in circles never ends); the winning
  // push sequences counted, of at most the fewest pushes + PlanMargin (0 to 4), before the count
  // stops; and the careful player's runs (see TGrade), each of at most MaxRandomPushes pushes,
  // their choices from Seed.
  int TrapHorizon = 12;
  int PlanMargin = 1;
  int MaxPlans = 1000;
  int CarefulSamples = 1000;
};

// A push-position is the blocks' cells, the water filled so far and the cells the figure can walk
// to (two figure cells that reach the same cells are one position). A position is won by the
// rule of game/core/Won.h: the figure can walk onto a toilet (the one it stands on only by stepping
// off and back on), or the push that made it left a block on a pile (the same layout come to
// otherwise, as with a block that started on the pile, is another position); won positions end the
// exploration there. A position is dead when no won position can be reached from it.
//
// A dead position is plainly lost when no push is left (nothing moves and no toilet is in reach);
// otherwise it looks alive for as many pushes as the longest way on from it before every
// continuation is plainly lost (its trap depth; TrapHorizon when that is longer or never comes).
// The plan is a fewest-push way through the explored positions (at each push the first one in the
// order pushes are found, block by block in row-major order, then by direction, that keeps to the
// fewest). At each of its pushes the other pushes are counted as winnable, plainly lost or traps:
// dead, but alive for one push or more. The careful player pushes at random, but never into a
// position that is plainly lost or that every next push leaves plainly lost, unless no other push
// is left; a run ends at a win, when no push is left, at a position not explored or after
// MaxRandomPushes pushes.
struct TGrade {
  TSolveStatus Status = ssNoSolution;  // of the solver's search
  int Pushes = 0;                      // fewest pushes, then
  int Steps = 0;                       // fewest steps (both 0 without a solution)
  std::size_t Positions = 0;           // push-positions reachable from the start (the start included)
  bool Complete = false;               // all of them were explored within MaxPositions and MaxBytes
  TSolveLimit Explored = slNone;       // what stopped the exploration (slPositions or slMemory) when not
  std::size_t Dead = 0;                // of them, dead (when not complete: those not shown winnable)
  int RandomWins = 0;                  // random runs that won, of
  int Samples = 0;                     // the runs made
  int FirstPushes = 0;                 // distinct pushes (block and direction) possible at the start
  int WinnableFirstPushes = 0;         // of them, those after which the stage can still be won
  int Difficulty = 0;                  // DifficultyOf the above
  int Blocks = 0;                      // blocks at the start
  // Insight: what must be seen, along the plan (all 0 without a solution or when the
  // exploration did not reach a win).
  int Decisions = 0;        // plan pushes beside which at least one trap could be pushed
  int Traps = 0;            // traps beside the plan's pushes, all told
  int DeepestTrap = 0;      // the largest trap depth among them (at most TrapHorizon)
  int TrapDepths = 0;       // their depths added up
  int Forced = 0;           // plan pushes that were the only push not plainly lost
  int Repeats = 0;          // plan pushes the same way as the push before, ending alike (resting, sinking, taken)
  int Chores = 0;           // plan pushes with no trap beside them (forced or free) or repeated
  int Plans = 0;            // winning push sequences of at most Pushes + PlanMargin (MaxPlans at most)
  int CarefulWins = 0;      // careful runs that won, of
  int CarefulSamples = 0;   // the runs made
  int CarefulProgress = 0;  // how near the careful runs came, in thousandths of the way, on average
  int Insight = 0;          // InsightOf the above
  TSolveResult Solved;      // the solver's own answer (what stopped it, at a limit)

  double DeadShare() const { return Positions ? static_cast<double>(Dead) / static_cast<double>(Positions) : 0; }
  double RandomChance() const { return Samples ? static_cast<double>(RandomWins) / Samples : 0; }
  // Shares of the plan's pushes, in per cent rounded down (0 without pushes).
  int ForcedPercent() const { return Pushes ? 100 * Forced / Pushes : 0; }
  int ChorePercent() const { return Pushes ? 100 * Chores / Pushes : 0; }
};

// Measures a stage. Throws std::invalid_argument when the figure or a block is off the board.
TGrade GradeStage(const TSolverBoard& board, const TGradeLimits& limits = {});

// floor(16 * log2(x)) for x >= 1, in integers only (so every machine orders stages alike).
int Log2Sixteenths(std::uint64_t x);

// The difficulty score, in integers only, the sum of:
//   8 per push and 1 per 4 steps of the best solution (what must be done),
//   4 * log2(positions + 1) (how much there is to think through),
//   1 per 4 percent of dead positions (how easily it is lost),
//   6 * log2((samples + 1) / (random wins + 1)) (how unlikely it is to win by chance),
//   20 * (first pushes - winnable first pushes) / first pushes (how narrow the first choice is);
// each logarithm taken in sixteenths (Log2Sixteenths) and the sum rounded down.
// A stage without a solution scores 0.
int DifficultyOf(const TGrade& grade);

// The insight score: what a player must see rather than how much there is to do. In integers
// only, the sum of:
//   4 * log2(pushes + 1) (the length, one term among the others),
//   40 * log2(1 + traps / pushes) (how many tempting losing pushes lie beside each one to make),
//   30 * decisions / pushes (how many of the pushes need a choice among tempting ones),
//   30 * (100 - chore percent) / 100 (how few pushes need no choice or repeat the one before),
//   5 * trap depths / traps (how long, on average, a trap looks alive),
//   4 * log2(1001 / (plans + 1)), plans counted to 1000 at most (how nearly the plan is unique),
//   20 * (careful samples - careful wins) / careful samples
//   + 10 * (1000 - careful progress) / 1000 (how often a player who avoids the plain losses fails);
// each logarithm taken in sixteenths (Log2Sixteenths) and the sum rounded down. A stage without
// a solution scores 0.
int InsightOf(const TGrade& grade);

// The grade as one JSON object on one line (no line end).
std::string GradeJson(int stage, const TGrade& grade);

// The cells something reaches in the push-positions reachable from the start, explored as
// GradeStage explores them (up to maxPositions and maxBytes): the figure can walk onto the cell,
// or a block rests on it or slides over it.
struct TReachedCells {
  std::array<bool, CellCount> Cells{};
  bool Complete = false;       // every push-position was explored
  std::size_t Positions = 0;   // those explored
};
TReachedCells ExploreReachedCells(const TSolverBoard& board, std::size_t maxPositions, std::size_t maxBytes);
