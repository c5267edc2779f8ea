// stagegen: makes the built-in stage sets and their solution file, or hunts for random stages.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "Sets.h"
#include "Terraces.h"

namespace {

using namespace stagegen;

constexpr const char* Usage =
    "usage: stagegen DIRECTORY        write Stage1.Map .. Stage5.Map and AutoSol.Txt there, the terrace sets\n"
    "                                 and their solutions in DIRECTORY/sets, print the tables\n"
    "       stagegen --table          print the table of the stages without writing anything\n"
    "       stagegen --hunt RECIPE FIRST COUNT [MIN_DIFFICULTY]\n"
    "                                 try seeds FIRST .. FIRST + COUNT - 1 of a recipe, print the solvable ones\n"
    "       stagegen --terraces       print the table of the terrace sets without writing anything\n"
    "       stagegen --hunt-terraces RECIPE FIRST COUNT\n"
    "                                 the same for the terrace recipes\n";

// Per level: stage, pushes, steps, positions the solver explored, its time, and what the solution asks.
void PrintTable(const std::vector<TBuiltStage>& stages) {
  double total = 0;
  for (std::size_t i = 0; i < stages.size(); ++i) {
    if (i % StageCount == 0) {
      std::printf("\nLevel %zu (IQ %zu)\n", i / StageCount + 1, 100 + 10 * (i / StageCount));
      std::printf("stage pushes steps positions   solver ms difficulty blocks sinks taken stopped  source\n");
    }
    const TCandidate& c = stages[i].Candidate;
    const TSolveResult& result = c.Result;
    double ms = c.SolveMs;
    total += ms;
    TFeatures f = FeaturesOf(c);
    std::printf("%5zu %6d %5d %9zu %11.2f %10d %6d %5d %5d %7d  %s\n", i % StageCount + 1, result.Pushes, result.Steps,
                result.Positions, ms, stages[i].Difficulty, f.BlocksPushed, f.Sinks, f.Taken, f.Stopped,
                stages[i].Name.c_str());
  }
  std::printf("\nsolver time over all %zu stages: %.1f ms\n", stages.size(), total);
}

// Per set: stage, the grade's measures and the stage's source.
void PrintTerraceTable(const std::vector<TTerraceSet>& sets) {
  for (const TTerraceSet& set : sets) {
    std::printf("\n%s\n", set.FileName.c_str());
    std::printf("stage pushes steps positions dead%% random first difficulty drops  source\n");
    for (std::size_t i = 0; i < set.Stages.size(); ++i) {
      const TTerraceStage& s = set.Stages[i];
      const TGrade& g = s.Grade;
      std::printf("%5zu %6d %5d %9zu %5.1f %6.4f %2d/%-2d %10d %5d  %s\n", i + 1, g.Pushes, g.Steps, g.Positions,
                  100 * g.DeadShare(), g.RandomChance(), g.WinnableFirstPushes, g.FirstPushes, g.Difficulty, s.Drops,
                  s.Name.c_str());
    }
  }
}

int Hunt(int recipe, std::uint64_t first, int count, int minDifficulty) {
  if (recipe < 0 || recipe >= static_cast<int>(Recipes().size())) return 2;
  for (std::uint64_t seed = first; seed < first + static_cast<std::uint64_t>(count); ++seed) {
    TRandom random(static_cast<std::uint64_t>(recipe) << 32 | seed);
    // A first look with a smaller limit: most big random rooms are not worth the full search.
    std::optional<TCandidate> found =
        Evaluate(RandomStage(Recipes()[static_cast<std::size_t>(recipe)], random), SearchLimit / 5);
    if (!found || Difficulty(found->Result) < minDifficulty) continue;
    TCandidate c = Simplify(*found, SearchLimit);
    TFeatures f = FeaturesOf(c);
    std::printf(
        "seed %llu: difficulty %d pushes %d steps %d positions %zu length %zu blocks %d sinks %d taken %d stopped %d\n",
        static_cast<unsigned long long>(seed), Difficulty(c.Result), c.Result.Pushes, c.Result.Steps,
        c.Result.Positions, c.Commands.size(), f.BlocksPushed, f.Sinks, f.Taken, f.Stopped);
    std::printf("    {%d, %llu, {", recipe, static_cast<unsigned long long>(seed));
    for (std::size_t i = 0; i < c.Removed.size(); ++i) std::printf(i ? ", %d" : "%d", c.Removed[i]);
    std::printf("}},\n");
    for (const std::string& row : RowsOfStage(c.Stage))
      if (row.find_first_not_of('~') != std::string::npos) std::printf("    %s\n", row.c_str());
    std::printf("    %s\n", c.Commands.c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() >= 4 && args[0] == "--hunt")
      return Hunt(std::stoi(args[1]), std::stoull(args[2]), std::stoi(args[3]),
                  args.size() > 4 ? std::stoi(args[4]) : 0);
    if (args.size() == 4 && args[0] == "--hunt-terraces") {
      HuntTerraces(std::stoi(args[1]), std::stoull(args[2]), std::stoi(args[3]));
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
    if (args.size() == 1 && args[0].rfind("--", 0) != 0) {
      std::vector<TBuiltStage> stages = BuildStages();
      WriteSets(args[0], stages);
      std::vector<TTerraceSet> terraces = BuildTerraceSets();
      std::filesystem::create_directories(args[0] + "/sets");
      WriteTerraceSets(args[0] + "/sets", terraces);
      PrintTable(stages);
      PrintTerraceTable(terraces);
      return 0;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "stagegen: %s\n", error.what());
    return 1;
  }
  std::fputs(Usage, stderr);
  return 2;
}
