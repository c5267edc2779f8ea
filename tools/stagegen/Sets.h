// The five built-in stage sets: which stages they hold, in what order, and their files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Generator.h"

namespace stagegen {

// A stage of the sets, made and solved.
struct TBuiltStage {
  std::string Name;  // "hand: ..." or "recipe/seed"
  TCandidate Candidate;
  int Difficulty = 0;
};

// The recipes random stages are made from, by number.
const std::vector<TRecipe>& Recipes();

// Makes, solves and orders the 75 stages: every hand-made stage and every
// random stage of the seed table, simplified, sorted by rising difficulty.
// Throws std::runtime_error when a stage has no robust solution, two stages
// are alike, the difficulty does not strictly rise, the stages that teach the
// rules do not open the first level in their order, or the count is not 75.
std::vector<TBuiltStage> BuildStages();

// Writes "Stage1.Map" .. "Stage5.Map" (stages 1-15, 16-30, ... of `stages`) and
// "AutoSol.Txt" into `directory`; throws std::runtime_error when a file cannot
// be written or there are not 75 stages.
void WriteSets(const std::string& directory, const std::vector<TBuiltStage>& stages);

// The contents of the solution file for the stages: "[n]" and 15 lines per level, CR LF.
std::string SolutionFileText(const std::vector<TBuiltStage>& stages);

}  // namespace stagegen
