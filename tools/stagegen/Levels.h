// The levels after the first (IQ 110 .. IQ 140): stages grown from ideas of the catalogue, each
// kept with the idea, seed and rounds `stagegen --grow IDEA SEED 1 ROUNDS` grew it from; and the
// checks every level of the game must pass together with the first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Rules.h"
#include "StageText.h"
#include "game/core/Audit.h"
#include "game/core/Grade.h"

namespace stagegen {

// A grown stage as it is kept (the drawing is what the search printed).
struct TGrownKept {
  const char* Idea;
  std::uint64_t Seed;
  int Rounds;
  std::vector<std::string_view> Rows;
};

// The 60 stages of levels 2 to 5, in the order they are played: by rising insight.
const std::vector<TGrownKept>& LaterStages();

// A stage of the game, measured.
struct TLevelStage {
  std::string Idea;
  TOldStage Stage;
  TGrade Grade;
  TRuleSet Needed = 0;
  TAudit Audit;
};

// The caps the levels keep.
constexpr int HardLevelMaxBlocks = 10;  // IQ 130 and IQ 140
constexpr int LongStagePushes = 25;     // a stage of more pushes is long,
constexpr int MaxLongStages = 2;        // and the game holds at most this many
constexpr int MinDistinctIdeas = 35;
constexpr int MaxIdeaUses = 4;
// Insight is not length: over the five levels its rank correlation with the fewest pushes stays
// at or below this.
constexpr double MaxInsightPushCorrelation = 0.7;

// Grades and audits the stages: the first level's (Teaching.h) when `withFirst`, then the later
// ones, in the order they are kept.
std::vector<TLevelStage> MeasureLevels(bool withFirst);

// What went wrong with the levels, one line each (none when they are sound): a stage that does
// not need its idea's rules or that the audit faults; a stage of levels 4-5 with more than
// HardLevelMaxBlocks blocks; more than MaxLongStages stages over LongStagePushes pushes; a stage
// of levels 2-5 that is mostly forced pushes; insight falling within levels 2-5 or from one of
// them to the next, or level 2's median insight not above level 1's; an idea used more than
// MaxIdeaUses times or fewer than MinDistinctIdeas ideas; insight ranked too much like pushes
// (InsightPushCorrelation above MaxInsightPushCorrelation, over the five levels). `stages` holds the first level's 15
// and then the later ones (or only the later 60: then the idea counts include the first level's
// ideas as drawn and its insight is not compared).
std::vector<std::string> LevelFaults(const std::vector<TLevelStage>& stages);

// Per stage: level, stage, idea, pushes, blocks, decisions, traps, forced, insight, audit.
std::string LevelTable(const std::vector<TLevelStage>& stages);

// The rank correlation (Spearman's, ties given their mean rank) of insight with pushes.
double InsightPushCorrelation(const std::vector<TLevelStage>& stages);

}  // namespace stagegen
