// The built-in stage sets: the kept stages (KeptStages.cpp), their order by difficulty, what
// the levels must hold, and the stage and solution files.
//
// "Stage1.Map" .. "Stage5.Map": 15 old records of 311 bytes each (StageText.cpp),
// stages 1..15 of the level in order. "AutoSol.Txt": for each level n the line
// "[n]", then one line per stage, each the command string or "!" and its
// compressed form, whichever is shorter; every line ends with CR LF.
#include "Sets.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace stagegen {

namespace {

constexpr int LevelCount = 5;

// The teaching stages open the first level in the order they are kept.
constexpr std::size_t TeachingStages = 3;

TBuiltStage Built(const TKeptStage& kept) {
  std::string name = kept.Recipe < 0 ? std::string("teach: ") + kept.Name
                                     : "shaped " + std::to_string(kept.Recipe) + "/" + std::to_string(kept.Seed);
  TOldStage stage = StageFromRows(kept.Rows);
  TSolverBoard board = SolverBoardOf(stage);
  TSolveResult result = Solve(board);
  Check(result.Status == ssSolved, name + ": no solution");
  TBuiltStage built{name, {stage, result, PlanCommands(board, result)}, GradeStage(board)};
  Check(!built.Candidate.Commands.empty() && built.Candidate.Commands.size() <= MaxSolutionLength,
        name + ": no solution that a solution line can hold");
  Check(FailingOnGame(stage, built.Candidate.Commands).empty(),
        name + ": the solution does not clear the stage at every walk frame");
  return built;
}

// The median of the levels' values (the lower middle one of an even count).
template <class TValue>
int Median(const std::vector<TBuiltStage>& stages, int level, TValue value) {
  std::vector<int> values;
  for (int i = 0; i < StageCount; ++i)
    values.push_back(value(stages[static_cast<std::size_t>(level * StageCount + i)]));
  std::sort(values.begin(), values.end());
  return values[(values.size() - 1) / 2];
}

bool HasGoal(const TBuiltStage& stage, std::uint8_t goal) {
  const auto& cells = stage.Candidate.Stage.Cells;
  return std::find(cells.begin(), cells.end(), goal) != cells.end();
}

// What the levels must hold, once ordered.
void CheckLevels(const std::vector<TBuiltStage>& stages) {
  Check(stages.size() == LevelCount * StageCount, "the sets need " + std::to_string(LevelCount * StageCount) +
                                                      " stages, there are " + std::to_string(stages.size()));
  for (std::size_t i = 0; i < TeachingStages; ++i)
    Check(stages[i].Name == std::string("teach: ") + KeptStages()[i].Name,
          "stage " + std::to_string(i + 1) + " of level 1 must be \"" + KeptStages()[i].Name + "\", not " +
              stages[i].Name + " (score " + std::to_string(stages[i].Grade.Difficulty) + ")");
  for (std::size_t i = TeachingStages; i < stages.size(); ++i) {
    const TGrade& g = stages[i].Grade;
    Check(g.WinnableFirstPushes < g.FirstPushes, stages[i].Name + ": every first push that keeps it winnable wins");
    Check(g.RandomWins * 10 <= g.Samples, stages[i].Name + ": random pushing wins it more than one time in ten");
  }
  auto score = [](const TBuiltStage& s) { return s.Grade.Difficulty; };
  auto pushes = [](const TBuiltStage& s) { return s.Grade.Pushes; };
  for (int level = 0; level < LevelCount; ++level) {
    bool pile = false, toilet = false;
    for (int i = 0; i < StageCount; ++i) {
      const TBuiltStage& stage = stages[static_cast<std::size_t>(level * StageCount + i)];
      pile |= HasGoal(stage, ocPile);
      toilet |= HasGoal(stage, ocToilet);
    }
    Check(pile && toilet, "level " + std::to_string(level + 1) + " needs a pile and a toilet");
    if (level > 0)
      Check(Median(stages, level, score) > Median(stages, level - 1, score),
            "the median score of level " + std::to_string(level + 1) + " does not rise");
  }
  int last = LevelCount - 1, long25 = 0;
  for (int i = 0; i < StageCount; ++i)
    long25 += stages[static_cast<std::size_t>(last * StageCount + i)].Grade.Pushes >= 25;
  Check(Median(stages, last, pushes) >= 15, "the last level's median of fewest pushes is under 15");
  Check(long25 >= 3, "the last level has fewer than three stages of 25 pushes or more");
}

}  // namespace

std::vector<TBuiltStage> BuildStages() {
  std::vector<TBuiltStage> stages;
  for (const TKeptStage& kept : KeptStages()) stages.push_back(Built(kept));
  std::stable_sort(stages.begin(), stages.end(),
                   [](const TBuiltStage& a, const TBuiltStage& b) { return a.Grade.Difficulty < b.Grade.Difficulty; });
  std::set<std::string> shapes;
  for (std::size_t i = 0; i < stages.size(); ++i) {
    Check(shapes.insert(ShapeKey(stages[i].Candidate.Stage)).second, stages[i].Name + ": alike to another stage");
    if (i > 0)
      Check(stages[i].Grade.Difficulty > stages[i - 1].Grade.Difficulty,
            stages[i].Name + ": scores as " + stages[i - 1].Name);
  }
  CheckLevels(stages);
  return stages;
}

std::string SolutionFileText(const std::vector<TBuiltStage>& stages) {
  std::string text;
  for (int level = 1; level <= LevelCount; ++level) {
    text += '[';
    text += std::to_string(level);
    text += "]\r\n";
    for (int stage = 0; stage < StageCount; ++stage) {
      text += SolutionLine(stages[static_cast<std::size_t>((level - 1) * StageCount + stage)].Candidate.Commands);
      text += "\r\n";
    }
  }
  return text;
}

void WriteSets(const std::string& directory, const std::vector<TBuiltStage>& stages) {
  Check(stages.size() == LevelCount * StageCount, "the sets need 75 stages");
  auto write = [&](const std::string& name, const std::string& bytes) {
    WriteFileBytes(directory + "/" + name, bytes);
  };
  for (int level = 1; level <= LevelCount; ++level) {
    std::string bytes;
    for (int stage = 0; stage < StageCount; ++stage) {
      auto record = OldRecord(stages[static_cast<std::size_t>((level - 1) * StageCount + stage)].Candidate.Stage);
      bytes.append(record.begin(), record.end());
    }
    write("Stage" + std::to_string(level) + ".Map", bytes);
  }
  write("AutoSol.Txt", SolutionFileText(stages));
}

}  // namespace stagegen
