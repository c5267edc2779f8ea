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

// What stopped a search that reached a limit: the positions it may expand, the memory it may
// hold, the most positions it can number whatever the memory, or a cancel.
enum TSolveLimit : std::uint8_t { slNone, slPositions, slMemory, slKeptCeiling, slCancelled };

// The most positions a search can keep, whatever memory it is given (2^27 less a little).
constexpr std::size_t KeptCeiling = (std::size_t{1} << 27) - 2;

// A search's budget: the positions it may expand and the memory it may hold. The memory bounds
// the positions it keeps (expanded or waiting): each takes BytesPerKept bytes of the stage (its
// key and its parent, some 5 to 84 bytes by the blocks and the cells they may stand on, and 18
// more for its slot in the table and its steps), less a reserve for the first store of keys and the fixed
// tables (see TSolveResult::KeptLimit).
struct TSolverLimits {
  // Positions (block layouts with the figure's cell) the search may expand, and the bytes it may
  // hold: by default what a stage designer waits for, a minute or so on the hardest rooms (a 9 x 9
  // room of 7 blocks before 4 columns of water takes some 2 million positions, 4.7 million kept,
  // 150 MB).
  std::size_t MaxPositions = 20'000'000;
  std::size_t MaxBytes = std::size_t{1} << 30;
  // When set, the search gives up (as at a limit) soon after this turns true: a search run
  // beside the frames is stopped by the frame thread when its answer is no longer wanted.
  const std::atomic<bool>* Cancel = nullptr;
  // When set, the positions expanded so far, updated as the search goes (for a display that
  // it still searches).
  std::atomic<std::size_t>* Progress = nullptr;
  // Drops positions from which the stage can never be cleared (no block can
  // reach a pile and the figure can reach no toilet, whatever is pushed). The
  // answer stays the same; only the counts of positions shrink.
  bool PruneDead = true;
  // When MostPushes is 0 or more, only plans of at most that many pushes count (and, when MostSteps
  // is 0 or more, at that many pushes at most MostSteps steps): a stage without one answers
  // ssNoSolution as soon as every position left costs more.
  int MostPushes = -1;
  int MostSteps = -1;
};

struct TSolveResult {
  TSolveStatus Status = ssNoSolution;
  int Pushes = 0;                  // pushes of the plan
  int Steps = 0;                   // cells walked by the figure
  std::size_t Positions = 0;       // positions expanded by the search
  std::size_t Kept = 0;            // positions it kept (expanded or waiting)
  std::size_t Pruned = 0;          // positions found that can never be won, not kept
  std::size_t Bytes = 0;           // memory the search held at its end: kept positions, their table, the layers
  TSolveLimit StoppedBy = slNone;  // the limit that stopped it (ssLimitReached)
  std::size_t BytesPerKept = 0;    // what the budget counts for a kept position of this stage
  std::size_t KeptLimit = 0;       // the positions the memory let it keep (at most KeptCeiling)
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
