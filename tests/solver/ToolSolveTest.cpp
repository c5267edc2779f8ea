// mirelon-tool solve and verify, and the stage-set generator, run as a stage designer and CI run them.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/CMap.h"
#include "game/core/StageDrawing.h"
#include "tests/common/DrawnStages.h"
#include "tests/common/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

struct TRun {
  int Status;
  std::string Out;
  std::string Err;
};

class ToolSolveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stage 1: the figure on (0, 0), a block on (2, 0), a pile on (5, 0).
    // Stage 2: the figure alone with a toilet behind water. Stage 3: a block to push
    // to the board's edge and from there onto a pile in the corner. Stages 4..15 are empty.
    std::vector<std::uint8_t> set(OldSetSize, 0);
    auto cell = [&](int stage, int col, int row, std::uint8_t code) {
      set[static_cast<std::size_t>((stage - 1) * OldRecordSize + 22 + CellIndex(col, row))] = code;
    };
    cell(1, 0, 0, 8);
    cell(1, 2, 0, 1);
    cell(1, 5, 0, 5);
    cell(2, 0, 0, 8);
    for (int row = 0; row < BoardSize; ++row) cell(2, 3, row, 4);
    cell(2, 5, 0, 6);
    cell(3, 1, 0, 8);
    cell(3, 1, 2, 1);
    cell(3, 16, 16, 5);
    std::ofstream(Path("set.map"), std::ios::binary)
        .write(reinterpret_cast<const char*>(set.data()), static_cast<std::streamsize>(set.size()));
  }
  std::string Path(const std::string& name) { return (dir / name).string(); }
  void WriteText(const std::string& name, const std::string& text) {
    std::ofstream(Path(name), std::ios::binary) << text;
  }
  // A stage-set file whose first stages are these, the others empty.
  void WriteSet(const std::string& name, const std::vector<TStageRecord>& stages) {
    std::vector<TStageRecord> set(StageCount, TStageRecord{});
    std::copy(stages.begin(), stages.end(), set.begin());
    std::ofstream(Path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(set.data()), static_cast<std::streamsize>(set.size() * sizeof set[0]));
  }
  TRun Run(const std::string& arguments) {
    std::string err = Path("stderr.txt");
    std::string command = std::string(MIRELON_TOOL) + " " + arguments + " 2>" + err;
    FILE* pipe = popen(command.c_str(), "r");
    TRun run{};
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.Out.append(buffer, n);
    int status = pclose(pipe);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream errFile(err);
    run.Err.assign(std::istreambuf_iterator<char>(errFile), std::istreambuf_iterator<char>());
    return run;
  }
  // One folder of its own per test, removed afterwards: CTest runs the tests of this fixture side
  // by side, and two runs may share the machine.
  testfs::TScratchFolder scratch{"tobrelle-solve"};
  fs::path dir = scratch.Path();
};

TEST_F(ToolSolveTest, SolvePrintsTheCommandsThenTheMeasures) {
  TRun run = Run("solve " + Path("set.map") + " 1");
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out.substr(0, run.Out.find('\n')), "8#");
  EXPECT_NE(run.Out.find("\npushes 1, steps 1, positions 1, "), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find(" ms; stored as 8#\n"), std::string::npos) << run.Out;
}

TEST_F(ToolSolveTest, SolveSaysClearlyWhenThereIsNone) {
  TRun none = Run("solve " + Path("set.map") + " 2");
  EXPECT_EQ(none.Status, 3);
  EXPECT_EQ(none.Out, "stage 2: no solution (all 1 position searched)\n");
  TRun limited = Run("solve " + Path("set.map") + " 3 --max-positions 1");
  EXPECT_EQ(limited.Status, 3);
  EXPECT_EQ(limited.Out,
            "stage 3: no solution found within the position limit of 1 (1 position searched); a larger "
            "--max-positions searches further\n");
  TRun solved = Run("solve " + Path("set.map") + " 3");
  EXPECT_EQ(solved.Status, 0);
  EXPECT_NE(solved.Out.find("\npushes 2, steps 17, positions "), std::string::npos) << solved.Out;
}

// Standing on a toilet clears nothing: the figure steps off and back on, and from a toilet above
// the walls it never can.
TEST_F(ToolSolveTest, AFigureThatStartsOnAToiletHasNotClearedTheStage) {
  TStageRecord level = StageRecordOf(ReadStageDrawing({"#####", "#.@.#", "#####"}));
  level.Floor[CellIndex(2, 1)] = fkToilet;
  TStageRecord raised = level;
  raised.Height[CellIndex(2, 1)] = 2;
  WriteSet("toilets.mdf", {level, raised});
  const std::string set = Path("toilets.mdf");
  TRun solved = Run("solve " + set + " 1");
  EXPECT_EQ(solved.Status, 0) << solved.Err;
  EXPECT_EQ(solved.Out.substr(0, solved.Out.find('\n')), "82");
  EXPECT_NE(solved.Out.find("\npushes 0, steps 2, positions 1, "), std::string::npos) << solved.Out;
  TRun never = Run("solve " + set + " 2");
  EXPECT_EQ(never.Status, 3) << never.Err;
  EXPECT_EQ(never.Out, "stage 2: no solution (all 1 position searched)\n");
  EXPECT_EQ(Run("hint " + set + " 2 ''").Out, "{\"dead\": true}\n");
  EXPECT_EQ(Run("hint " + set + " 1 ''").Out, "{\"dead\": false, \"pushes_left\": 0}\n");
  TRun grade = Run("grade " + set + " 2 --samples 100");
  EXPECT_EQ(grade.Out.rfind("{\"stage\":2,\"status\":\"no solution\",\"pushes\":0,\"steps\":0,\"positions\":1,", 0), 0u)
      << grade.Out;
  EXPECT_NE(grade.Out.find(",\"dead\":1,"), std::string::npos) << grade.Out;
  EXPECT_NE(grade.Out.find(",\"random_wins\":0,\"random_samples\":100,"), std::string::npos) << grade.Out;
}

TEST_F(ToolSolveTest, GradePrintsOneJsonLine) {
  TRun run = Run("grade " + Path("set.map") + " 1 --samples 10");
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out.rfind("{\"stage\":1,\"status\":\"solved\",\"pushes\":1,\"steps\":1,\"positions\":", 0), 0u)
      << run.Out;
  EXPECT_NE(run.Out.find(",\"random_samples\":10,"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find(",\"difficulty\":"), std::string::npos) << run.Out;
  // The measures of insight follow the difficulty, in this order, each a whole number.
  std::string keys;
  for (std::size_t at = run.Out.find(",\"difficulty\":"); at != std::string::npos; at = run.Out.find(",\"", at + 1))
    keys += run.Out.substr(at + 2, run.Out.find('"', at + 2) - at - 2) + " ";
  EXPECT_EQ(keys,
            "difficulty blocks decisions traps deepest_trap trap_depths forced repeats chores plans careful_wins "
            "careful_samples careful_progress insight ");
  EXPECT_NE(run.Out.find(",\"blocks\":1,"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find(",\"careful_samples\":1000,"), std::string::npos) << run.Out;
  EXPECT_EQ(run.Out.back(), '\n');
  EXPECT_EQ(run.Out.find('\n'), run.Out.size() - 1);
}

TEST_F(ToolSolveTest, VerifyReportsEveryStage) {
  WriteText("AutoSol.Txt", "[1]\r\n8#\r\n8888\r\n[2]\r\n!81#\r\n");
  TRun run = Run("verify " + Path("set.map") + " " + Path("AutoSol.Txt") + " 1");
  EXPECT_EQ(run.Status, 3);
  EXPECT_EQ(run.Out.substr(0, run.Out.find("stage 4:")),
            "stage 1: cleared at walk frames 1-40\n"
            "stage 2: NOT cleared at walk frames 1-40\n"
            "stage 3: no solution line (the \"[1]\" section holds 2)\n");
  EXPECT_NE(run.Out.find("\nlevel 1: 1 of 15 stages cleared\n"), std::string::npos) << run.Out;
  TRun level2 = Run("verify " + Path("set.map") + " " + Path("AutoSol.Txt") + " 2");
  EXPECT_EQ(level2.Out.substr(0, level2.Out.find('\n')), "stage 1: cleared at walk frames 1-40") << "compressed form";
}

// A file without the level's section says so once, naming the file; a line that expands to
// nothing says so for its stage.
TEST_F(ToolSolveTest, VerifySaysOnceThatTheLevelHasNoSection) {
  WriteText("AutoSol.Txt", "[2]\r\n8#\r\n[3]\r\n8#\r\n!80\r\n");
  TRun run = Run("verify " + Path("set.map") + " " + Path("AutoSol.Txt") + " 1");
  EXPECT_EQ(run.Status, 3);
  EXPECT_EQ(run.Err, Path("AutoSol.Txt") + ": no \"[1]\" section: the file holds no solutions for level 1\n");
  EXPECT_EQ(run.Out, "level 1: 0 of 15 stages cleared\n");
  TRun level3 = Run("verify " + Path("set.map") + " " + Path("AutoSol.Txt") + " 3");
  EXPECT_EQ(level3.Status, 3);
  EXPECT_EQ(level3.Err, "");
  EXPECT_EQ(level3.Out.substr(0, level3.Out.find("stage 4:")),
            "stage 1: cleared at walk frames 1-40\n"
            "stage 2: no solution line (line 2 of the \"[3]\" section expands to nothing)\n"
            "stage 3: no solution line (the \"[3]\" section holds 2)\n");
}

TEST_F(ToolSolveTest, VerifyPassesOnTheBuiltInLevels) {
  for (int level = 1; level <= 5; ++level) {
    SCOPED_TRACE(level);
    std::string stages = std::string(DATA_DIR) + "/Stage" + std::to_string(level) + ".Map";
    TRun run = Run("verify " + stages + " " + DATA_DIR + "/AutoSol.Txt " + std::to_string(level));
    EXPECT_EQ(run.Status, 0) << run.Out << run.Err;
    EXPECT_NE(run.Out.find("level " + std::to_string(level) + ": 15 of 15 stages cleared\n"), std::string::npos);
  }
}

TEST_F(ToolSolveTest, VerifyPassesOnTheShippedStageSetsWithTheirOwnSolutions) {
  for (const char* name : {"Terraces", "Cliffs", "Shores", "Drops"}) {
    SCOPED_TRACE(name);
    std::string base = std::string(DATA_DIR) + "/sets/" + name;
    TRun run = Run("verify " + base + ".mdf " + base + ".Txt 0");
    EXPECT_EQ(run.Status, 0) << run.Out << run.Err;
    EXPECT_NE(run.Out.find("level 0: 15 of 15 stages cleared\n"), std::string::npos);
  }
}

TEST_F(ToolSolveTest, RegeneratingTheStageSetsGivesTheCheckedInBytes) {
  fs::create_directories(dir / "made");
  std::string command = std::string(STAGEGEN) + " " + Path("made") + " >" + Path("table.txt");
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (const char* name : {"Stage1.Map", "Stage2.Map", "Stage3.Map", "Stage4.Map", "Stage5.Map", "AutoSol.Txt",
                           "sets/Terraces.mdf", "sets/Terraces.Txt", "sets/Cliffs.mdf", "sets/Cliffs.Txt",
                           "sets/Shores.mdf", "sets/Shores.Txt", "sets/Drops.mdf", "sets/Drops.Txt"}) {
    SCOPED_TRACE(name);
    std::ifstream made(Path("made/") + name, std::ios::binary),
        kept(std::string(DATA_DIR) + "/" + name, std::ios::binary);
    std::string a{std::istreambuf_iterator<char>(made), std::istreambuf_iterator<char>()};
    std::string b{std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()};
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "the generator no longer makes the checked-in file: run the stage-sets target and review";
  }
}

TEST_F(ToolSolveTest, BadArguments) {
  struct TCase {
    std::string arguments;
    int status;
    std::string error;
  };
  WriteText("AutoSol.Txt", "[1]\r\n8#\r\n");
  const TCase cases[] = {
      {"solve " + Path("set.map"), 2, "mirelon-tool solve: missing arguments\nusage: mirelon-tool solve "},
      {"solve " + Path("set.map") + " 16", 2,
       "mirelon-tool solve: STAGE must be a whole number from 1 to 15, not \"16\""},
      {"solve " + Path("set.map") + " 1 --max-positions 0", 2,
       "mirelon-tool solve: --max-positions must be a whole number from 1 to 100000000, not \"0\""},
      {"solve " + Path("set.map") + " 1 --max-moves 5", 2, "mirelon-tool solve: unknown option \"--max-moves\""},
      {"verify " + Path("set.map") + " " + Path("AutoSol.Txt"), 2,
       "mirelon-tool verify: missing arguments\nusage: mirelon-tool verify FILE SOLUTIONS LEVEL\n"},
      {"verify " + Path("set.map") + " " + Path("AutoSol.Txt") + " 6", 2,
       "mirelon-tool verify: LEVEL must be a whole number from 0 to 5, not \"6\""},
      {"grade " + Path("set.map") + " 1 --samples x", 2,
       "mirelon-tool grade: --samples must be a whole number from 0 to 100000000, not \"x\""},
      {"grade " + Path("set.map") + " 0", 2,
       "mirelon-tool grade: STAGE must be a whole number from 1 to 15, not \"0\"\nusage: mirelon-tool grade FILE "
       "STAGE"},
      {"verify " + Path("set.map") + " " + Path("none.txt") + " 1", 1,
       Path("none.txt") + ": No such file or directory"},
      {"solve " + Path("none.map") + " 1", 1, Path("none.map") + ": No such file or directory"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.arguments);
    TRun run = Run(c.arguments);
    EXPECT_EQ(run.Status, c.status);
    EXPECT_EQ(run.Err.rfind(c.error, 0), 0u) << run.Err;
    EXPECT_EQ(run.Out, "");
  }
}

struct THintCase {
  std::string Arguments;
  int Status;
  std::string Out;  // stdout; or a part of stderr when the status is not 0
};

TEST_F(ToolSolveTest, HintPrintsTheNextPushOrThatTheStageIsLost) {
  WriteSet("drawn.mdf", {StageRecordOf(ReadStageDrawing(drawn::CorridorToTheToilet)),
                         StageRecordOf(ReadStageDrawing(drawn::IslandOfThreeBlocks))});
  const std::string corridor = Path("drawn.mdf") + " 1", island = Path("drawn.mdf") + " 2";
  const THintCase cases[] = {
      {Path("set.map") + " 1 ''", 0,
       R"({"dead": false, "block": 2, "col": 2, "row": 0, "direction": "8", "pushes_left": 1})"},
      // The block goes to the board's edge first, then into the corner.
      {Path("set.map") + " 3 ''", 0,
       R"({"dead": false, "block": 2, "col": 1, "row": 2, "direction": "6", "pushes_left": 2})"},
      {Path("set.map") + " 3 8", 0,
       R"({"dead": false, "block": 2, "col": 1, "row": 2, "direction": "6", "pushes_left": 2})"},
      {Path("set.map") + " 2 ''", 0, R"({"dead": true})"},                     // the toilet lies behind water
      {Path("set.map") + " 1 8#", 0, R"({"dead": false, "pushes_left": 0})"},  // cleared by the commands
      {corridor + " ''", 0, R"({"dead": false, "pushes_left": 0})"},  // only a walk to the toilet
      // On the island the block above the pile's row goes first, and the one to its left is lost
      // when pushed into the sea.
      {island + " ''", 0, R"({"dead": false, "block": 3, "col": 10, "row": 7, "direction": "4", "pushes_left": 3})"},
      {island + " 4#", 0, R"({"dead": false, "block": 2, "col": 9, "row": 7, "direction": "6", "pushes_left": 2})"},
      {island + " 2", 0, R"({"dead": false, "block": 3, "col": 10, "row": 7, "direction": "4", "pushes_left": 3})"},
      {island + " 24#", 0, R"({"dead": true})"},  // the block sank in the sea
      {island + " 24#u", 0,                       // the losing push taken back
       R"({"dead": false, "block": 3, "col": 10, "row": 7, "direction": "4", "pushes_left": 3})"},
      {Path("set.map") + " 3 '' --max-positions 1", 3,
       "stage 3: no answer found within the position limit of 1 (1 position searched); a larger --max-positions "
       "searches further\n"},
      {Path("set.map") + " 3 8x", 2, "COMMANDS may hold only"},
      {Path("set.map") + " 16 ''", 2, "usage: mirelon-tool hint FILE STAGE COMMANDS [--max-positions N]"},
  };
  for (const THintCase& test : cases) {
    SCOPED_TRACE(test.Arguments);
    TRun run = Run("hint " + test.Arguments);
    EXPECT_EQ(run.Status, test.Status) << run.Err;
    if (test.Status == 0)
      EXPECT_EQ(run.Out, test.Out + "\n");
    else
      EXPECT_NE(run.Err.find(test.Out), std::string::npos) << run.Err;
  }
}

}  // namespace
