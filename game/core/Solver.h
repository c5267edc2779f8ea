// The stage solver (fewest pushes, then fewest steps) and the command strings of its plans.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/CMap.h"
#include "game/core/Direction.h"

class THeadlessSession;

// A stage as the rules see it at the start: floor kinds, heights, the figure's
// cell and the cells of the blocks (cell index = row * 17 + column).
struct TSolverBoard {
  TLayerBytes Floor{};
  TLayerBytes Height{};
  int Figure = 0;
  std::vector<int> Blocks;
};

// Stage `stage` (1..15) of the set in the session's map, read after putting it
// into play exactly as the game does (so a missing figure stands where the game
// puts it, and numbers the loader drops are gone).
TSolverBoard BoardOfStage(THeadlessSession& session, int stage);

// The command digits and their (column, row) deltas, indexed by TDirection: "8" (+1, 0),
// "2" (-1, 0), "4" (0, -1), "6" (0, +1). Directions below are indexes into this table.
constexpr char DirectionDigit[DirectionCount] = {DigitOf(dirColumnUp), DigitOf(dirColumnDown), DigitOf(dirRowDown),
                                                 DigitOf(dirRowUp)};
constexpr int DirectionDelta[DirectionCount][2] = {{DeltaOf(dirColumnUp).X, DeltaOf(dirColumnUp).Y},
                                                   {DeltaOf(dirColumnDown).X, DeltaOf(dirColumnDown).Y},
                                                   {DeltaOf(dirRowDown).X, DeltaOf(dirRowDown).Y},
                                                   {DeltaOf(dirRowUp).X, DeltaOf(dirRowUp).Y}};

// How a pushed block's slide ends.
enum TSlideEnd : std::uint8_t { seRests, seSinks, seTaken, seOnPile };

// One push of a plan: the figure on `Figure` pushes toward `Direction`.
struct TPlanPush {
  int Figure = 0;
  int Direction = 0;
};

enum TSolveStatus : std::uint8_t { ssSolved, ssNoSolution, ssLimitReached };

struct TSolverLimits {
  // Positions (block layouts with the figure's cell) the search may expand.
  std::size_t MaxPositions = 1'000'000;
  // Positions it may keep, expanded or waiting; each takes some 12 to 24 bytes
  // (see TSolveResult::Bytes), so this bounds the memory of a search among many
  // blocks in open space. A search keeps at most some 134 million (2^27) in any case.
  std::size_t MaxKept = 4'000'000;
  // When set, the search gives up (as at a limit) soon after this turns true: a search run
  // beside the frames is stopped by the frame thread when its answer is no longer wanted.
  const std::atomic<bool>* Cancel = nullptr;
  // Drops positions from which the stage can never be cleared (no block can
  // reach a pile and the figure can reach no toilet, whatever is pushed). The
  // answer stays the same; only the counts of positions shrink.
  bool PruneDead = true;
};

struct TSolveResult {
  TSolveStatus Status = ssNoSolution;
  int Pushes = 0;             // pushes of the plan
  int Steps = 0;              // cells walked by the figure
  std::size_t Positions = 0;  // positions expanded by the search
  std::size_t Kept = 0;       // positions it kept (expanded or waiting)
  std::size_t Pruned = 0;     // positions found that can never be won, not kept
  std::size_t Bytes = 0;      // memory the search held at its end: kept positions, their table, the layers
  std::vector<TPlanPush> Plan;
  int Toilet = -1;  // the toilet the figure walks onto at the end, or -1 (a block on a pile)
};

// Searches for a plan that clears the stage with the fewest pushes and, among
// those, the fewest steps. Positions are expanded in that order, all those
// that cost no more than the plan, so the count of positions measures how hard
// the stage is to solve (without pruning it does not depend on the order in
// which equal positions are taken). Throws std::invalid_argument when the
// figure or a block is off the board.
TSolveResult Solve(const TSolverBoard& board, const TSolverLimits& limits = {});

// What one push of a plan did, played on the plan's board.
struct TPushOutcome {
  int From = 0;  // the block's cell before the push
  int To = 0;    // the last cell of its slide
  TSlideEnd End = seRests;
  bool StoppedByBlock = false;  // it came to rest against another block
};

// The outcome of every push of a solved plan, in order; it stops before a push
// that does not fit the board (no block in front of the figure).
std::vector<TPushOutcome> PlanOutcomes(const TSolverBoard& board, const TSolveResult& plan);

// The slowest and fastest figure paces a command string is made robust for.
constexpr int SlowestWalkFrame = 40;
constexpr int FastestWalkFrame = 1;

// The command string of a solved plan (without the final "$"): shortest walks,
// a turn toward the block when the figure does not already face it, "#", and
// after a push as many extra "#" (each waits WalkFrame + 1 frames, facing the
// cell the block has left) as are needed so that at every WalkFrame from 1 to 40
// no later move meets a slide still running. Empty when the plan is not solved
// or cannot be made robust.
std::string PlanCommands(const TSolverBoard& board, const TSolveResult& plan);

// The walk frames in [from, to] at which playing `commands` on stage `stage` of
// the session's set, through the real playback, does not clear the stage.
std::vector<int> FailingWalkFrames(THeadlessSession& session, int stage, const std::string& commands,
                                   int from = FastestWalkFrame, int to = SlowestWalkFrame);

// A command string in the solution file's compressed form: every run of a
// digit becomes the digit and a count ("0".."9"), other characters stand for
// themselves; without the leading "!".
std::string CompressCommands(const std::string& commands);
// The line to store for a command string: "!" and the compressed form when that
// is shorter, the plain string otherwise.
std::string SolutionLine(const std::string& commands);
