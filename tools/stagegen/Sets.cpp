// The built-in stage sets: hand-made stages, the recipes and seeds of the random
// ones, their order by difficulty, and the stage and solution files.
//
// "Stage1.Map" .. "Stage5.Map": 15 old records of 311 bytes each (StageText.cpp),
// stages 1..15 of the level in order. "AutoSol.Txt": for each level n the line
// "[n]", then one line per stage, each the command string or "!" and its
// compressed form, whichever is shorter; every line ends with CR LF.
#include "Sets.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <stdexcept>

namespace stagegen {

namespace {

constexpr int LevelCount = 5;

// The team's name as maker of the hand-made puzzles (Korean, stored as Johab).
constexpr std::string_view TeamMaker = "토브렐 제작팀";

struct THandMade {
  const char* Name;
  bool ByTeam;  // false: the default maker "!"
  std::vector<std::string_view> Rows;
};

// The first hand-made stages each teach one rule, in this order; they must
// open the first level.
constexpr std::size_t TeachingStages = 7;

// Drawn in the characters of StageFromRows.
const std::vector<THandMade>& HandMade() {
  static const std::vector<THandMade> stages = {
      {"walk to the toilet", false, {"#########", "#@......#", "######..#", "#T......#", "#########"}},
      {"a block onto the pile", false, {"#########", "#.......#", "#@..o..P#", "#.......#", "#########"}},
      {"marked floor carries blocks",
       false,
       {"###########", "#@..xxx...#", "#...xxx...#", "#.o.xxx.P.#", "#...xxx...#", "###########"}},
      {"the toilet takes a block", false, {"###########", "#.....#####", "#.@...o..T#", "#.....#####", "###########"}},
      {"a block fills the water", false, {"##########", "#....~...#", "#@.o.~..T#", "#....~...#", "##########"}},
      {"a block stops against another",
       false,
       {"##########", "#........#", "#@o.....o#", "#........#", "#........#", "#......P.#", "##########"}},
      {"two blocks for a wide river",
       false,
       {"###########", "#.....~~..#", "#@.o.o~~..#", "#.....~~.T#", "#.....~~..#", "###########"}},
      {"an island behind a double moat",
       true,
       {"#############", "#...........#", "#@o.o..#....#", "#..~~~~~~~..#", "#..~~~~~~~..#", "#..~~...~~..#",
        "#..~~.T.~~..#", "#..~~...~~..#", "#..~~~~~~~..#", "#..~~~~~~~..#", "#...........#", "#############"}},
      {"a river three cells wide",
       true,
       {"#############", "#@....#.....#", "#..o..#.....#", "#.....~~~...#", "#..o..~~~.T.#", "#.....~~~...#",
        "#..o..#.....#", "#.....#.....#", "#############"}},
  };
  return stages;
}

struct TSeed {
  int Recipe;
  std::uint64_t Seed;
  std::vector<int> Removed;  // the cells Simplify emptied, as "stagegen --hunt" printed them
};

// Random stages kept for the sets, found with "stagegen --hunt": the recipe, the
// seed and the elements the simplification took away (kept here so that making
// the sets needs one search per stage, not the many of a simplification).
const std::vector<TSeed>& Seeds() {
  static const std::vector<TSeed> seeds = {
      {2, 32, {89, 91, 95, 96, 123, 125, 127, 129, 140, 142, 157, 158, 174, 179, 180}},      // difficulty 127, 4 pushes
      {0, 164, {127, 128, 147}},                                                             // difficulty 132, 3 pushes
      {2, 345, {93, 94, 111, 142, 177}},                                                     // difficulty 136, 3 pushes
      {2, 101, {89, 94, 96, 107, 123, 126, 128, 129, 165, 182}},                             // difficulty 142, 3 pushes
      {2, 237, {73, 76, 77, 79, 89, 96, 106, 110, 113, 123, 127, 158, 163, 174, 191, 193}},  // difficulty 145, 3 pushes
      {3, 85, {77, 93, 95, 108, 124, 126, 158, 163, 179, 195, 197, 213}},                    // difficulty 150, 4 pushes
      {3, 158, {90, 125, 127, 180}},                                                         // difficulty 152, 4 pushes
      {0, 136, {142}},                                                                       // difficulty 155, 4 pushes
      {0, 17, {163, 178}},                                                                   // difficulty 157, 4 pushes
      {2, 341, {89, 93, 108, 114, 146, 174, 176}},                                           // difficulty 161, 3 pushes
      {0, 32, {95, 145, 180}},                                                               // difficulty 167, 5 pushes
      {0, 51, {112, 129}},                                                                   // difficulty 174, 4 pushes
      {2, 36, {95, 113, 114, 131, 141, 143, 145, 160, 177, 191}},                            // difficulty 175, 3 pushes
      {3, 313, {91, 105, 108, 128, 142, 156, 159, 176, 182}},                                // difficulty 184, 4 pushes
      {3, 78, {88, 89, 91, 105, 106, 110, 124, 127, 178, 181, 194}},                         // difficulty 191, 4 pushes
      {0, 348, {175}},                                                                       // difficulty 194, 4 pushes
      {3,
       45,
       {75, 76, 77, 92, 93, 109, 128, 131, 142, 146, 160, 161, 165, 176, 190, 208, 210,
        216}},                                                                              // difficulty 198, 4 pushes
      {3, 179, {58, 59, 63, 76, 110, 111, 144, 164, 198}},                                  // difficulty 201, 3 pushes
      {3, 353, {74, 77, 106, 111, 124, 125, 141, 142, 145, 146, 147, 158, 194, 197, 199}},  // difficulty 203, 4 pushes
      {3, 305, {59, 74, 90, 91, 94, 107, 108, 109, 112, 163}},                              // difficulty 213, 4 pushes
      {2, 171, {92, 93, 96, 106, 109, 110, 123, 125, 140, 174, 177, 193, 197, 198, 199}},   // difficulty 215, 4 pushes
      {3, 123, {62, 72, 73, 126, 161, 174, 194}},                                           // difficulty 225, 4 pushes
      {2, 379, {91, 94, 95, 111, 124, 142, 143, 158, 159, 175, 176}},                       // difficulty 232, 4 pushes
      {2, 257, {78, 79, 114, 125, 131, 141, 144, 146, 158, 163, 174, 179, 191}},            // difficulty 241, 5 pushes
      {5, 354, {58, 81, 93, 110, 111, 112, 144, 147, 160, 161, 166, 180, 200, 207, 217}},   // difficulty 249, 4 pushes
      {9, 518, {70,  75,  92,  105, 106, 109, 143, 145, 160, 165, 173,
                175, 177, 194, 197, 211, 216, 228, 231, 232, 233}},  // difficulty 257, 7 pushes
      {7,
       284,
       {38,  56,  60,  64,  71,  72,  94,  98,  107, 110, 114, 122, 123, 124, 125, 126, 127, 128,
        129, 130, 131, 132, 140, 141, 142, 143, 144, 146, 147, 148, 149, 160, 164, 208, 226}},  // difficulty 262, 6 pushes
      {7, 71, {57,  76,  107, 108, 109, 110, 111, 112, 113, 126, 127,
               129, 130, 181, 182, 191, 192, 195, 197, 215, 226, 230}},            // difficulty 264, 6 pushes
      {2, 321, {72, 76, 78, 97, 109, 146, 147, 160, 176, 177, 182}},               // difficulty 271, 6 pushes
      {5, 246, {44, 55, 80, 94, 104, 106, 107, 108, 109, 111, 114}},               // difficulty 275, 4 pushes
      {5, 178, {93, 96, 110, 123, 130, 161, 181, 198, 212, 213}},                  // difficulty 283, 8 pushes
      {9, 345, {88, 108, 124, 125, 130, 147, 161, 164, 181, 211}},                 // difficulty 287, 5 pushes
      {9, 1194, {54, 57, 62, 63, 74, 88, 97, 158, 159, 165, 176, 193, 198, 210}},  // difficulty 291, 5 pushes
      {7, 197, {56,  61,  114, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132,
                140, 141, 142, 143, 145, 146, 147, 148, 198, 208, 216, 226}},  // difficulty 296, 6 pushes
      {6,
       499,
       {64, 74, 106, 107, 122, 125, 130, 132, 143, 144, 157, 160, 163, 165, 166, 177, 213,
        215}},                                                                   // difficulty 298, 6 pushes
      {4, 112, {79, 106, 108, 114, 142, 160, 177, 181, 197, 212}},               // difficulty 304, 8 pushes
      {4, 510, {91, 92, 94, 109, 142, 143, 145}},                                // difficulty 305, 7 pushes
      {6, 683, {79, 91, 92, 128, 143, 145, 158, 159, 160, 175, 176, 195, 209}},  // difficulty 311, 6 pushes
      {9,
       263,
       {43, 90, 95, 113, 122, 124, 126, 127, 128, 129, 130, 131, 132, 144, 156, 179, 182, 210,
        216}},                                                                   // difficulty 319, 6 pushes
      {9, 116, {55, 74, 112, 128, 130, 141, 158, 196, 199}},                     // difficulty 324, 8 pushes
      {9, 656, {46, 54, 56, 76, 80, 88, 92, 95, 114, 115, 158, 163, 197, 231}},  // difficulty 329, 6 pushes
      {8, 456, {57,  59,  60,  63,  64,  71,  79,  90,  98,  107, 108, 115,
                128, 141, 143, 144, 145, 148, 149, 166, 182, 183, 207, 214}},  // difficulty 336, 7 pushes
      {7, 432, {54,  57,  61,  74,  89,  108, 139, 140, 141, 142, 143, 144,
                145, 146, 147, 158, 159, 160, 161, 175, 189, 210, 231}},  // difficulty 339, 6 pushes
      {7, 445, {57,  71,  72,  74,  75,  88,  91,  107, 108, 125, 139, 141, 142, 156,
                159, 160, 174, 176, 177, 190, 193, 199, 211, 225, 227, 228, 229}},     // difficulty 342, 8 pushes
      {6, 109, {76, 89, 108, 127, 129, 144, 157, 161, 174, 179, 180, 181, 192, 194}},  // difficulty 348, 7 pushes
      {6, 295, {54,  56,  89,  90,  97,  113, 123, 129, 130, 140,
                141, 146, 173, 174, 200, 211, 214, 224, 227, 234}},                          // difficulty 353, 6 pushes
      {4, 291, {89, 91, 109, 139, 148, 173, 190, 193, 194, 195, 196}},                       // difficulty 358, 8 pushes
      {9, 598, {92, 105, 114, 115, 122, 131, 142, 143, 144, 146, 147, 148, 163, 165, 191}},  // difficulty 367, 9 pushes
      {6, 620, {92, 111, 112, 113, 126, 140, 143, 163, 194, 195}},                           // difficulty 373, 7 pushes
      {6, 308, {54, 78, 80, 93, 114, 125, 127, 128, 140, 143, 162, 191}},                    // difficulty 377, 8 pushes
      {6,
       190,
       {88, 94, 123, 125, 127, 145, 156, 160, 173, 179, 181, 197, 198, 208, 209, 211}},  // difficulty 397, 7 pushes
      {8,
       89,
       {61, 62, 76, 80, 88, 90, 92, 95, 98, 106, 108, 109, 132, 149, 173, 192, 215, 216}},  // difficulty 401, 10 pushes
      {4, 616, {55, 72, 97, 106, 114, 143, 148, 162, 165, 229, 233}},                       // difficulty 408, 11 pushes
      {8, 273, {96, 97, 109, 113, 114, 127, 148, 165}},                                     // difficulty 414, 12 pushes
      {9, 392, {175, 178, 196}},                                                            // difficulty 418, 10 pushes
      {8, 13, {71, 72, 91, 115, 159, 199, 207, 208, 212, 225, 232}},                        // difficulty 424, 10 pushes
      {8,
       409,
       {55, 72, 73, 76, 96, 108, 113, 145, 178, 179, 191, 196, 208, 209, 210, 226}},  // difficulty 428, 11 pushes
      {9, 1189, {56, 60, 61, 77, 97, 111, 113, 125, 126, 128, 129, 180, 197, 199}},   // difficulty 431, 11 pushes
      {4, 470, {71, 72, 80, 89, 156, 157, 159, 162, 165, 180, 192, 194}},             // difficulty 441, 10 pushes
      {9, 1309, {71, 74, 78, 122, 129, 146, 178, 197, 200}},                          // difficulty 455, 11 pushes
      {8,
       564,
       {73, 76, 109, 110, 115, 122, 130, 132, 145, 149, 159, 164, 176, 183, 197, 200}},  // difficulty 464, 14 pushes
      {9, 695, {63,  76,  92,  122, 123, 139, 140, 141, 142, 143, 144, 145, 147, 149,
                156, 157, 158, 159, 160, 161, 162, 166, 177, 183, 207, 211, 215}},        // difficulty 483, 11 pushes
      {8, 494, {61, 76, 77, 97, 111, 146, 157, 159, 182, 191, 196, 208, 226, 227, 232}},  // difficulty 487, 12 pushes
      {8,
       263,
       {61, 62, 63, 72, 74, 92, 108, 109, 110, 112, 114, 125, 144, 146, 174, 182, 199,
        232}},                                                                           // difficulty 518, 15 pushes
      {9, 575, {72, 74, 81, 91, 98, 107, 108, 125, 126, 131, 142, 159, 193, 210, 212}},  // difficulty 534, 14 pushes
      {9, 1340, {41, 46, 90, 113, 130, 225, 227}},                                       // difficulty 568, 15 pushes
  };
  return seeds;
}

void Check(bool condition, const std::string& message) {
  if (!condition) throw std::runtime_error(message);
}

TBuiltStage Built(std::string name, const TOldStage& stage) {
  std::optional<TCandidate> candidate = Evaluate(stage, SearchLimit);
  Check(candidate.has_value(), name + ": no solution that a solution line can hold");
  TBuiltStage built{std::move(name), *candidate, 0};
  built.Difficulty = Difficulty(built.Candidate.Result);
  Check(FailingOnGame(built.Candidate.Stage, built.Candidate.Commands).empty(),
        built.Name + ": the solution does not clear the stage at every walk frame");
  return built;
}

}  // namespace

const std::vector<TRecipe>& Recipes() {
  // Width, height, blocks, wall percent, marked cells, water, river width, pool cells, goal.
  static const std::vector<TRecipe> recipes = {
      {{5, 7}, {4, 6}, {1, 3}, {5, 15}, {0, 0}, waNone, {1, 1}, {0, 0}, goPile},       // 0 small room, pile
      {{5, 8}, {4, 7}, {1, 4}, {5, 20}, {0, 3}, waRiver, {1, 1}, {0, 0}, goToilet},    // 1 small river
      {{6, 9}, {5, 8}, {2, 5}, {5, 20}, {0, 4}, waPools, {1, 1}, {2, 6}, goPile},      // 2 pools and a pile
      {{6, 10}, {6, 10}, {3, 6}, {5, 20}, {0, 4}, waRiver, {1, 2}, {0, 3}, goToilet},  // 3 river
      {{7, 11}, {7, 11}, {3, 7}, {5, 20}, {0, 6}, waPools, {1, 1}, {2, 8}, goPile},    // 4 large room, pile
      {{8, 12}, {8, 12}, {4, 9}, {5, 20}, {0, 6}, waRiver, {2, 2}, {0, 4}, goToilet},  // 5 wide river
      {{7, 11}, {7, 11}, {3, 6}, {0, 10}, {8, 20}, waNone, {1, 1}, {0, 0}, goPile},    // 6 marked floor, pile
      {{8, 12}, {8, 12}, {4, 8}, {5, 15}, {0, 4}, waRiver, {3, 3}, {0, 2}, goToilet},  // 7 river three wide
      {{7, 11}, {7, 11}, {4, 8}, {15, 30}, {0, 4}, waNone, {1, 1}, {0, 0}, goPile},    // 8 walled room, pile
      {{8, 12}, {8, 12}, {4, 8}, {5, 15}, {0, 4}, waRiver, {1, 2}, {0, 2}, goPile},    // 9 river and a pile
  };
  return recipes;
}

std::vector<TBuiltStage> BuildStages() {
  std::vector<TBuiltStage> stages;
  for (const THandMade& hand : HandMade()) {
    TOldStage stage = StageFromRows(hand.Rows);
    stage.Maker = hand.ByTeam ? JohabMaker(TeamMaker) : "!";
    stages.push_back(Built(std::string("hand: ") + hand.Name, stage));
  }
  for (const TSeed& seed : Seeds()) {
    Check(seed.Recipe >= 0 && seed.Recipe < static_cast<int>(Recipes().size()), "unknown recipe");
    for (int cell : seed.Removed) Check(cell >= 0 && cell < CellCount, "a removed cell off the board");
    TRandom random(static_cast<std::uint64_t>(seed.Recipe) << 32 | seed.Seed);
    TOldStage stage =
        RemoveElements(RandomStage(Recipes()[static_cast<std::size_t>(seed.Recipe)], random), seed.Removed);
    stages.push_back(Built(std::to_string(seed.Recipe) + "/" + std::to_string(seed.Seed), stage));
  }
  std::stable_sort(stages.begin(), stages.end(),
                   [](const TBuiltStage& a, const TBuiltStage& b) { return a.Difficulty < b.Difficulty; });
  std::set<std::string> shapes;
  for (std::size_t i = 0; i < stages.size(); ++i) {
    Check(shapes.insert(ShapeKey(stages[i].Candidate.Stage)).second, stages[i].Name + ": alike to another stage");
    if (i > 0)
      Check(stages[i].Difficulty > stages[i - 1].Difficulty,
            stages[i].Name + ": as difficult as " + stages[i - 1].Name);
  }
  Check(stages.size() == LevelCount * StageCount, "the sets need " + std::to_string(LevelCount * StageCount) +
                                                      " stages, there are " + std::to_string(stages.size()));
  for (std::size_t i = 0; i < TeachingStages; ++i)
    Check(stages[i].Name == std::string("hand: ") + HandMade()[i].Name,
          "stage " + std::to_string(i + 1) + " of level 1 must be \"" + HandMade()[i].Name + "\"");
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
    std::string path = directory + "/" + name;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    Check(static_cast<bool>(file), path + ": cannot be written");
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
