// stagegen: makes the built-in stage sets and their solution file, or hunts for random stages.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "Bonus.h"
#include "IdeaGen.h"
#include "Ideas.h"
#include "Levels.h"
#include "Sets.h"
#include "Shapes.h"
#include "Teaching.h"
#include "Terraces.h"

namespace {

using namespace stagegen;

// Chooses one job from the command line: build and write all sets, print a table or report, or
// hunt through seeds. Each branch of main tests both the word and the number of arguments, calls
// the modules that do the work, and returns at once. Errors travel as exceptions to a single
// handler. The exit status is 0 for success, 1 for a failure and 2 when nothing matched and this
// text is shown, unless BonusCommand returns a status of its own.
constexpr const char* Usage =
    "usage: stagegen DIRECTORY        write Stage1.Map .. Stage5.Map and AutoSol.Txt there, the terrace sets\n"
    "                                 and their solutions in DIRECTORY/sets, print the tables\n"
    "       stagegen --table          print the table of the stages without writing anything\n"
    "       stagegen --evolve RECIPE FIRST COUNT PUSHES ROUNDS\n"
    "                                 rework the shaped stages of seeds FIRST .. FIRST + COUNT - 1 toward PUSHES\n"
    "                                 fewest pushes, print each with its grade\n"
    "       stagegen --grow IDEA FIRST COUNT ROUNDS\n"
    "                                 grow the stages of idea IDEA for seeds FIRST .. FIRST + COUNT - 1, print each\n"
    "       stagegen --teaching       check the first level's teaching order and print it\n"
    "       stagegen --levels         measure and check levels 2 to 5 with the first, print their table\n"
    "       stagegen --ideas          print the catalogue of stage ideas, one a line\n"
    "       stagegen --terraces       print the table of the terrace sets without writing anything\n"
    "       stagegen --hunt-terraces RECIPE FIRST COUNT\n"
    "                                 the same for the terrace recipes\n"
    "       stagegen --bonus          print the table of the terrace and bonus sets without writing anything\n"
    "       stagegen --explain-sets   print every stage of the sets with its solution, push by push\n"
    "       stagegen --hunt-bonus KIND FIRST COUNT\n"
    "                                 print random island stages of kind 0 (sea) or 1 (drops) worth drawing\n";

// Per level: stage, the grade's measures, what the solution asks, and the stage's source.
void PrintTable(const std::vector<TBuiltStage>& stages) {
  // The list is flat, with the levels one after another, so level and stage both come from the
  // index: with 15 stages a level, index 15 prints under "Level 2 (IQ 110)" as stage 1.
  for (std::size_t i = 0; i < stages.size(); ++i) {
    if (i % StageCount == 0) {
      std::printf("\nLevel %zu (IQ %zu)\n", i / StageCount + 1, 100 + 10 * (i / StageCount));
      std::printf("stage pushes steps positions dead%% random first difficulty blocks sinks taken stopped  source\n");
    }
    const TGrade& g = stages[i].Grade;
    // The grade comes stored with the stage, while the features are worked out afresh from its
    // candidate.
    TFeatures f = FeaturesOf(stages[i].Candidate);
    std::printf("%5zu %6d %5d %9zu %5.1f %6.4f %2d/%-2d %10d %6d %5d %5d %7d  %s\n", i % StageCount + 1, g.Pushes,
                g.Steps, g.Positions, 100 * g.DeadShare(), g.RandomChance(), g.WinnableFirstPushes, g.FirstPushes,
                g.Difficulty, f.BlocksPushed, f.Sinks, f.Taken, f.Stopped, stages[i].Name.c_str());
  }
}

// Per set: stage, the grade's measures and the stage's source.
void PrintTerraceTable(const std::vector<TTerraceSet>& sets) {
  // Stages are numbered as they stand in the set, which is also their order in the written file.
  for (const TTerraceSet& set : sets) {
    std::printf("\n%s\n", set.FileName.c_str());
    std::printf("stage pushes steps positions dead%% random first difficulty drops  source: idea\n");
    for (std::size_t i = 0; i < set.Stages.size(); ++i) {
      const TTerraceStage& s = set.Stages[i];
      const TGrade& g = s.Grade;
      std::printf("%5zu %6d %5d %9zu %5.1f %6.4f %2d/%-2d %10d %5d  %s: %s\n", i + 1, g.Pushes, g.Steps, g.Positions,
                  100 * g.DeadShare(), g.RandomChance(), g.WinnableFirstPushes, g.FirstPushes, g.Difficulty, s.Drops,
                  s.Name.c_str(), s.Idea.c_str());
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    // Gets the first look at the arguments; a negative status means that the command isn't one of
    // its own and the search goes on here.
    if (int status = BonusCommand(args); status >= 0) return status;
    // The count is part of the match: the right word with too few or too many arguments falls
    // through to the usage text.
    if (args.size() == 6 && args[0] == "--evolve") {
      // An argument that doesn't start with a number makes stoi or stoull throw, which ends in the
      // handler below with status 1.
      HuntShaped(std::stoi(args[1]), std::stoull(args[2]), std::stoi(args[3]), std::stoi(args[4]), std::stoi(args[5]));
      return 0;
    }
    if (args.size() == 4 && args[0] == "--hunt-terraces") {
      HuntTerraces(std::stoi(args[1]), std::stoull(args[2]), std::stoi(args[3]));
      return 0;
    }
    if (args.size() == 5 && args[0] == "--grow") {
      HuntIdea(IdeaNamed(args[1]), std::stoull(args[2]), std::stoi(args[3]), std::stoi(args[4]));
      return 0;
    }
    if (args.size() == 1 && args[0] == "--teaching") {
      std::fputs(TeachingReport(CheckTeachingOrder(FirstLevel())).c_str(), stdout);
      return 0;
    }
    if (args.size() == 1 && args[0] == "--levels") {
      std::vector<TLevelStage> stages = MeasureLevels(true);
      std::fputs(LevelTable(stages).c_str(), stdout);
      // The table is printed before the faults are looked for, so the figures are there to explain
      // them. Faults go to stderr and turn the status to 1.
      std::vector<std::string> faults = LevelFaults(stages);
      for (const std::string& fault : faults) std::fprintf(stderr, "stagegen: %s\n", fault.c_str());
      return faults.empty() ? 0 : 1;
    }
    if (args.size() == 1 && args[0] == "--ideas") {
      for (const TIdea& idea : Ideas())
        std::printf("- `%s` (%s): %s\n", idea.Name, RuleNames(idea.Rules).c_str(), idea.Sentence);
      return 0;
    }
    if (args.size() == 1 && args[0] == "--terraces") {
      PrintTerraceTable(BuildTerraceSets());
      return 0;
    }
    if (args.size() == 1 && args[0] == "--table") {
      PrintTable(BuildStages());
      return 0;
    }
    // Asks whether "--" stands at the very start, so a mistyped option such as "--tabel" shows the
    // usage text instead of becoming a directory name.
    if (args.size() == 1 && args[0].rfind("--", 0) != 0) {
      std::vector<TBuiltStage> stages = BuildStages();
      // Each group is written before the next is built, so a check that fails in the terrace sets
      // leaves the built-in files already written and prints no tables.
      WriteSets(args[0], stages);
      std::vector<TTerraceSet> terraces = BuildTerraceSets();
      // Makes missing parent directories too and accepts one that exists; it has to come before
      // the first set is written there.
      std::filesystem::create_directories(args[0] + "/sets");
      WriteTerraceSets(args[0] + "/sets", terraces);
      std::vector<TTerraceSet> bonus = BuildBonusSets();
      // Shares the directory with the terrace sets, so the file names of both groups must differ.
      WriteTerraceSets(args[0] + "/sets", bonus);
      PrintTable(stages);
      PrintTerraceTable(terraces);
      PrintBonusTable(bonus);
      return 0;
    }
  } catch (const std::exception& error) {
    // Failed checks in the builders end up here as well, so the message is the only hint of which
    // stage or argument was at fault.
    std::fprintf(stderr, "stagegen: %s\n", error.what());
    return 1;
  }
  std::fputs(Usage, stderr);
  return 2;
}
