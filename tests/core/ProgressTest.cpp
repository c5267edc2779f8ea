// Progress: the best of each cleared stage, its file, and the clears a game hands back.
#include "TestStages.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/core/Errors.h"
#include "game/core/Progress.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

TEST(ProgressTest, KeepsTheFewestStepsAndTheFewestPushesOfEachStage) {
  TProgress progress;
  EXPECT_TRUE(progress.Record({2, 7, 40, 9}));
  EXPECT_TRUE(progress.Record({2, 7, 35, 11})) << "fewer steps";
  EXPECT_TRUE(progress.Record({2, 7, 50, 8})) << "fewer pushes";
  EXPECT_FALSE(progress.Record({2, 7, 60, 12})) << "nothing better";
  EXPECT_EQ(progress.Best(2, 7), (TStageBest{true, 35, 8}));
  EXPECT_EQ(progress.Best(2, 8), TStageBest{});
  EXPECT_EQ(progress.ClearedCount(2), 1);
  for (TClearedStage outside : {TClearedStage{0, 1, 1, 1}, TClearedStage{6, 1, 1, 1}, TClearedStage{1, 0, 1, 1},
                                TClearedStage{1, 16, 1, 1}, TClearedStage{1, 1, -1, 0}})
    EXPECT_FALSE(progress.Record(outside)) << outside.Level << " " << outside.Stage;
  EXPECT_EQ(progress.Best(0, 1), TStageBest{});
}

TEST(ProgressTest, TheFileRoundTripsThroughAWholeSave) {
  fs::path dir = FreshTestDir();
  fs::path path = dir / "data" / "Tobrelle" / "progress.txt";
  TProgress progress;
  progress.Record({1, 1, 12, 2});
  progress.Record({1, 15, 300, 41});
  progress.Record({5, 3, 0, 0});
  SaveProgressFile(path.string(), progress);  // makes the folders
  EXPECT_EQ(ReadAll(path), "Tobrelle progress 1\n1 1 12 2\n1 15 300 41\n5 3 0 0\n");
  TProgressRead read = LoadProgressFile(path.string());
  EXPECT_EQ(read.Error, "");
  EXPECT_EQ(read.Progress, progress);
  // Written whole: only the file stands in its folder, no temporary beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()), 1);
  // A save that cannot be made says why and leaves nothing behind.
  WriteAll(dir / "plain", "x");
  EXPECT_THROW(SaveProgressFile((dir / "plain" / "progress.txt").string(), progress), TFileError);
  EXPECT_EQ(ReadAll(dir / "plain"), "x");
  EXPECT_EQ(LoadProgressFile((dir / "none.txt").string()).Error, "") << "no file yet: nothing to say";
}

TEST(ProgressTest, BrokenAndForeignFilesAreReportedAndWhatCanBeReadIsKept) {
  struct Case {
    const char* Text;
    bool Foreign;
    const char* Error;  // empty: read whole
    TStageBest Kept;    // level 1, stage 2
  };
  const TStageBest best{true, 20, 4};
  const Case cases[] = {
      {"Tobrelle progress 1\n1 2 20 4\n", false, "", best},
      {"Tobrelle progress 1\r\n# mine\r\n\r\n1 2 20 4\r\n", false, "", best},
      {"Tobrelle progress 1\n1 2 30 4\n1 2 20 9\n", false, "", best},  // named twice: the best of both
      {"Tobrelle progress 1\n1 2 20 4\n6 1 5 5\n", false, "p: line 3 is not LEVEL STAGE STEPS PUSHES", best},
      {"Tobrelle progress 1\n1 0 5 5\n1 2 20 4\n", false, "p: line 2 is not LEVEL STAGE STEPS PUSHES", best},
      {"Tobrelle progress 1\n1 2 20 4 7\n", false, "p: line 2 is not LEVEL STAGE STEPS PUSHES", {}},
      {"Tobrelle progress 1\n1 2 -20 4\n", false, "p: line 2 is not LEVEL STAGE STEPS PUSHES", {}},
      {"Tobrelle progress 1\n1  2 20 4\n", false, "p: line 2 is not LEVEL STAGE STEPS PUSHES", {}},
      {"Tobrelle progress 1\n1 2 99999999 4\n", false, "p: line 2 is not LEVEL STAGE STEPS PUSHES", {}},
      {"Tobrelle progress 2\n1 2 20 4\n", true, "p: not a progress file", {}},
      {"<1>\n8888#$\n", true, "p: not a progress file", {}},
      {"\x89PNG\r\n\x1a\n", true, "p: not a progress file", {}},
      {"", true, "p: empty, not a progress file", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    TProgressRead read = ReadProgressText(c.Text, "p");
    EXPECT_EQ(read.Foreign, c.Foreign);
    EXPECT_EQ(read.Error, c.Error);
    EXPECT_EQ(read.Progress.Best(1, 2), c.Kept);
  }
}

TEST(ProgressTest, AFileThatCannotBeReadIsReportedAndKeptAside) {
  fs::path dir = FreshTestDir();
  fs::path path = dir / "progress.txt";
  fs::create_directory(path);
  EXPECT_EQ(LoadProgressFile(path.string()).Error, path.string() + ": not a regular file");
  fs::remove(path);
  WriteAll(path, std::string(70 * 1024, '1'));
  EXPECT_TRUE(LoadProgressFile(path.string()).Foreign) << "too large";
  EXPECT_EQ(KeepUnreadableFile(path.string()), path.string() + ".bad");
  EXPECT_FALSE(fs::exists(path));
  WriteAll(path, "mine");
  EXPECT_EQ(KeepUnreadableFile(path.string()), path.string() + ".bad2") << "an older one is not replaced";
  EXPECT_EQ(ReadAll(path.string() + ".bad2"), "mine");
  EXPECT_EQ(fs::file_size(path.string() + ".bad"), 70u * 1024u);
}

class ClearedStagesTest : public GameTest {
 protected:
  // A stage cleared by one push of the block onto the pile.
  void ClearByPush(int level, int stage = 1) {
    SetStage({"@o.P"}, stage);
    Play(stage);
    Map().Level = static_cast<std::uint32_t>(level);  // as a built-in level's game would have it
    Figure().Facing = 3;
    Host().Press(vk::Space);
    for (int i = 0; i < 100 && Map().NextStage - 1 == stage; ++i) Frames(1);
  }
};

TEST_F(ClearedStagesTest, AClearOfABuiltInLevelIsHandedBackWithItsCounters) {
  ClearByPush(3, 4);
  ASSERT_EQ(Game().Results.Cleared.size(), 1u);
  EXPECT_EQ(Game().Results.Cleared[0], (TClearedStage{3, 4, 0, 1}));
  EXPECT_FALSE(Game().Results.LevelEnded);
  TGame copy = Game();
  EXPECT_EQ(copy.Results.Cleared, Game().Results.Cleared) << "the launcher reads it from the copy handed back";
}

TEST_F(ClearedStagesTest, TheUsersSetAndTheEditorAreNotRecorded) {
  ClearByPush(0);
  EXPECT_TRUE(Game().Results.Cleared.empty()) << "the user's own set";

  session.Reset();
  Game().Options.EditMode = 1;
  ClearByPush(2);
  EXPECT_TRUE(Game().Results.Cleared.empty()) << "the editor";
}

TEST_F(ClearedStagesTest, AStageClearedByItsShownSolutionIsNotRecorded) {
  fs::path dir = FreshTestDir();
  SetProgramDirectory(dir.string());
  std::ofstream(dir / "AutoSol.Txt", std::ios::binary) << "[1]\r\n8#\r\n";
  SetStage({"@o.P"});
  Play();
  Game().SelectedLevel = 1;
  Map().Level = 1;
  session.System().ShowSolution();
  EXPECT_EQ(session.System().Commands, "8#$");
  for (int i = 0; i < 100 && Map().NextStage == 2; ++i) Frames(1);
  SetProgramDirectory("");
  EXPECT_EQ(Map().NextStage, 3) << "the solution cleared the stage";
  EXPECT_TRUE(Game().Results.Cleared.empty());
}

TEST_F(ClearedStagesTest, TheLevelsEndingIsHandedBack) {
  SetStage({"@T"}, 15);
  Play(15);
  Map().Level = 1;
  Tap(vk::Up);
  session.RunFrames(400);
  EXPECT_TRUE(Host().CloseRequested);
  EXPECT_TRUE(Game().Results.LevelEnded);
  ASSERT_EQ(Game().Results.Cleared.size(), 1u);
  EXPECT_EQ(Game().Results.Cleared[0].Stage, 15);
  EXPECT_EQ(Game().Results.Cleared[0].Steps, 1);

  session.Reset();
  SetStage({"@T"}, 15);
  Play(15);
  EXPECT_FALSE(Game().Results.LevelEnded) << "a new game starts with nothing to hand back";
}

}  // namespace
