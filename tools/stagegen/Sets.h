// The five built-in stage sets: which stages they hold, in what order, and their files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Generator.h"
#include "game/core/Grade.h"

namespace stagegen {

// A stage of the levels as it is kept: the drawing, and where it came from. A shaped stage is
// what `stagegen --evolve Recipe Seed 1 Pushes Rounds` prints; a teaching stage has Recipe -1.
struct TKeptStage {
  const char* Name;
  int Recipe;
  std::uint64_t Seed;
  int Pushes;
  int Rounds;
  std::vector<std::string_view> Rows;
};

// Every stage of the levels, the teaching ones first.
const std::vector<TKeptStage>& KeptStages();

// A stage of the sets, made, solved and graded.
struct TBuiltStage {
  std::string Name;  // "teach: ..." or "shaped recipe/seed"
  TCandidate Candidate;
  TGrade Grade;
};

// Makes, solves, grades and orders the 75 stages by rising difficulty score (the grade's). Throws
// std::runtime_error when a stage has no robust solution, two stages are alike or score alike, the
// teaching stages do not open the first level in their order, a stage after them is won by most
// first pushes or by random pushing more than one time in ten, a level lacks a pile or a toilet,
// the levels' median scores do not rise, the last level's pushes fall short (median 15, three
// stages of 25), or the count is not 75.
std::vector<TBuiltStage> BuildStages();

// Writes "Stage1.Map" .. "Stage5.Map" (stages 1-15, 16-30, ... of `stages`) and
// "AutoSol.Txt" into `directory`; throws std::runtime_error when a file cannot
// be written or there are not 75 stages.
void WriteSets(const std::string& directory, const std::vector<TBuiltStage>& stages);

// The contents of the solution file for the stages: "[n]" and 15 lines per level, CR LF.
std::string SolutionFileText(const std::vector<TBuiltStage>& stages);

}  // namespace stagegen
