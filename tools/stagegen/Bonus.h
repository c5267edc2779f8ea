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
#include "game/core/Audit.h"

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

// The limits the sets are audited and pruned with: the audit's own, on up to six threads.
TAuditLimits BonusAuditLimits();

// The audit's findings on a stage (AuditLines of AuditStage, game/core/Audit.h): pieces that do
// nothing, land never reached, goals and blocks off the first frame; none for a sound stage, which
// is also solved.
std::vector<std::string> StageFindings(const TSolverBoard& board);

// The stage with every piece that does nothing taken away (PruneStage), and the land nothing ever
// reaches made sea (or wall, where no sea can reach it), as long as the fewest pushes and steps
// stay as they were (else that land is kept). A stage without a solution comes back as it was.
TDrawnBoard PrunedDrawing(const TDrawnBoard& drawn);

// The bonus sets, checked: every stage solved and clean of findings, its solution clearing it at
// every walk frame, the teaching stages first and then the insight scores rising. Throws
// std::runtime_error naming the set and the stage when a check fails.
std::vector<TTerraceSet> BuildBonusSets();

// Per set: stage, pushes, blocks, decisions, traps, insight, idea.
void PrintBonusTable(const std::vector<TTerraceSet>& sets);

// The stagegen commands of the bonus sets:
//   --bonus                           print their table and the terrace sets' without writing anything
//   --explain-sets                    print every stage of the terrace and bonus sets with its
//                                     drawing, solution and what each of its pushes does
//   --hunt-bonus KIND FIRST COUNT     print the seeds' random island stages worth drawing
// Returns the exit status, or -1 when `args` is none of these.
int BonusCommand(const std::vector<std::string>& args);

}  // namespace stagegen
