// The bonus stage sets: two-level stages drawn around one idea each, for what only a stage-set
// file can hold (terraces meeting the sea, blocks dropping a level onto a goal, toilets and piles on
// both levels, every floor kind as a floor, islands of any shape). Each set opens with its own
// teaching stages; the rest follow in rising insight score (game/core/Grade.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Terraces.h"

namespace stagegen {

// One stage as it is kept: the idea it is built around, in one sentence, and its drawing in the
// rows of TerraceFromRows ("floor|heights|objects", the sea all around).
struct TBonusDrawing {
  const char* Idea;
  std::vector<std::string_view> Rows;
};

struct TBonusPlan {
  const char* FileName;
  std::vector<TBonusDrawing> Teaching;  // first, in this order
  std::vector<TBonusDrawing> Stages;    // then, ordered by rising insight score
};

const std::vector<TBonusPlan>& BonusPlans();

// What is wrong with a stage's pieces and view, as plain lines (none for a sound stage):
//  - a block, marked cell or inner water cell (water not joined through water to the board's rim)
//    that can be taken away (a block lifted, a cell made ground of its own height) leaving the
//    fewest pushes and steps as they were;
//  - land (a floor the figure may stand on, at ground level or on a raised cell she could walk
//    onto from her start) that she never walks onto along the plan, and no block rests on or
//    slides over;
//  - a goal or a block whose picture lies off the 640 x 480 surface at the start, the view held
//    on the figure as the game holds it.
// Empty of findings also means: solved. `plan` is the stage's solved plan.
std::vector<std::string> BonusFindings(const TSolverBoard& board, const TSolveResult& plan);

// The cells of land the plan never reaches (see BonusFindings).
std::vector<int> UnreachedLand(const TSolverBoard& board, const TSolveResult& plan);

// Whether the picture of what stands on `cell` lies wholly on the 640 x 480 surface at the start.
bool InFirstFrame(const TSolverBoard& board, int cell);

// The stage with every piece its plan does not need taken away, one at a time (blocks, then marked
// cells, then inner water, each row-major, the round made again while it removed something), and
// the land its plan never reaches made sea (or wall, where no sea can reach it), as long as the fewest pushes and steps stay as they
// were (else that land is kept). A stage without a solution comes back as it was.
TDrawnBoard PrunedDrawing(const TDrawnBoard& drawn);

// The bonus sets, checked: every stage solved and clean of findings, its solution clearing it at
// every walk frame, the teaching stages first and then the insight scores rising. Throws
// std::runtime_error naming the set and the stage when a check fails.
std::vector<TTerraceSet> BuildBonusSets();

// Per set: stage, pushes, blocks, decisions, traps, insight, idea.
void PrintBonusTable(const std::vector<TTerraceSet>& sets);

// The stagegen commands of the bonus sets:
//   --bonus                           print their table without writing anything
//   --hunt-bonus KIND FIRST COUNT     print the seeds' random island stages worth drawing
// Returns the exit status, or -1 when `args` is none of these.
int BonusCommand(const std::vector<std::string>& args);

}  // namespace stagegen
