// The checked-in stage sets and their solution file: shape, makers, and every
// stored solution played through the real playback at every pace from 1 to 40.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "game/core/HeadlessSession.h"
#include "game/core/Solutions.h"
#include "game/core/Solver.h"
#include "game/core/Texts.h"

namespace {

// DATA_DIR and BIN_DIR must be defined by the build as string literals: the folder of the
// checked-in files and the folder of the built programs.
const std::string DataDir = DATA_DIR;
const std::string BinDir = BIN_DIR;

std::string ReadAll(const std::string& name) {
  // Binary mode keeps CR LF as two bytes on every platform, which the line splitting and the size
  // check below depend on. A file that can't be opened reads as an empty string.
  std::ifstream file(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Built up piece by piece: GCC 12 warns wrongly about "literal" + std::string here.
std::string StageFile(int level) {
  std::string name = "Stage";
  name += std::to_string(level);
  name += ".Map";
  return name;
}

std::string Header(int level) {
  std::string header = "[";
  header += std::to_string(level);
  header += ']';
  return header;
}

TEST(StageSetsTest, TheSolutionFileHasALineForEveryStageInItsShortestForm) {
  std::string text = ReadAll(DataDir + "/AutoSol.Txt");
  std::vector<std::string> lines;
  // Each round steps over the two bytes of CR LF. After the last line `start` equals the text's
  // size and the loop ends, so no empty line is added; a last line without its ending fails the
  // assertion.
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find("\r\n", start);
    ASSERT_NE(end, std::string::npos) << "every line ends with CR LF";
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  // Each level takes 16 lines, a header and 15 stages. Level 3, for example, has its header at
  // index 32 and its stages at 33 to 47.
  ASSERT_EQ(lines.size(), 5u * 16u);
  for (int level = 1; level <= 5; ++level) {
    std::size_t header = static_cast<std::size_t>(level - 1) * 16;
    EXPECT_EQ(lines[header], Header(level));
    for (std::size_t i = header + 1; i < header + 16; ++i) {
      SCOPED_TRACE(lines[i]);
      ASSERT_FALSE(lines[i].empty());
      std::string commands = lines[i][0] == '!' ? ExpandSolution(lines[i]) : lines[i];
      EXPECT_LE(commands.size(), 255u);
      EXPECT_EQ(commands.find_first_not_of("8246#"), std::string::npos);
      // Packing the expanded commands again must give the very same line, so a line stored plain
      // where the compressed form would be chosen fails, and so does the reverse.
      EXPECT_EQ(SolutionLine(commands), lines[i]);
    }
  }
}

TEST(StageSetsTest, EveryStoredSolutionClearsItsStageAtWalkFrames1To40) {
  THeadlessSession session;
  for (int level = 1; level <= 5; ++level) {
    ASSERT_TRUE(session.Map().LoadStageFile(DataDir + "/" + StageFile(level)));
    for (int stage = 1; stage <= StageCount; ++stage) {
      SCOPED_TRACE("level " + std::to_string(level) + " stage " + std::to_string(stage));
      std::string commands = ReadSolution(DataDir + "/AutoSol.Txt", static_cast<std::uint32_t>(level), stage);
      ASSERT_FALSE(commands.empty());
      // The whole set is loaded, so the solution is played on the slot of its own stage number.
      EXPECT_EQ(FailingWalkFrames(session, stage, commands), std::vector<int>{});
    }
  }
}

TEST(StageSetsTest, StagesAreAllDifferentAndNamedByTheDefaultMakerOrTheTeam) {
  THeadlessSession session;
  // The set is declared outside the level loop, so a stage is compared with those of all the
  // levels before it, not just with its own.
  std::set<std::string> boards;
  const std::string team = Wansung("토브렐 제작팀");
  for (int level = 1; level <= 5; ++level) {
    ASSERT_EQ(ReadAll(DataDir + "/" + StageFile(level)).size(), static_cast<std::size_t>(OldSetSize));
    ASSERT_TRUE(session.Map().LoadStageFile(DataDir + "/" + StageFile(level)));
    for (int stage = 1; stage <= StageCount; ++stage) {
      const TStageRecord& record = session.Map().Stages[stage];
      std::string maker = MakerString(record);
      EXPECT_TRUE(maker == "Kestrum" || maker == team) << level << "/" << stage;
      // The key is 3 * CellCount bytes counted from the start of the floor layer, so the record
      // must keep its layers one directly behind the other.
      std::string layers(reinterpret_cast<const char*>(record.Floor.data()), 3 * CellCount);
      EXPECT_TRUE(boards.insert(layers).second) << "level " << level << " stage " << stage << " repeats another";
      // BoardOfStage puts a figure on the centre when a stage has none, so a missing one would not
      // show up in solving; counting the object value 1 here finds it.
      EXPECT_EQ(std::count(record.Object.begin(), record.Object.end(), 1), 1) << "one figure";
    }
  }
}

TEST(StageSetsTest, TheProgramsFindCopiesOfTheCheckedInFilesBesideThem) {
  for (int level = 1; level <= 5; ++level)
    EXPECT_EQ(ReadAll(BinDir + "/" + StageFile(level)), ReadAll(DataDir + "/" + StageFile(level)));
  EXPECT_EQ(ReadAll(BinDir + "/AutoSol.Txt"), ReadAll(DataDir + "/AutoSol.Txt"));
}

}  // namespace
