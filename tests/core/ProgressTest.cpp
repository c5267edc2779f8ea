// Progress: the best of each cleared stage, its file, and the clears a game hands back.
#include "TestStages.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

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
  EXPECT_EQ(LoadProgressFile(path.string()).Error, path.string() + ": is a folder");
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

TProgress ProgressOf(std::initializer_list<TClearedStage> clears) {
  TProgress progress;
  for (const TClearedStage& cleared : clears) progress.Record(cleared);
  return progress;
}

TEST(ProgressTest, AMergeKeepsTheBetterStepsAndTheBetterPushesOfEachStage) {
  struct Case {
    const char* What;
    TProgress Into, From;
    bool Changed;
    TStageBest Stage3;  // level 1, stage 3 afterwards
    TStageBest Stage4;  // level 1, stage 4 afterwards
  };
  const Case cases[] = {
      {"nothing into nothing", {}, {}, false, {}, {}},
      {"a stage only the other has", {}, ProgressOf({{1, 3, 20, 5}}), true, {true, 20, 5}, {}},
      {"a stage only this one has", ProgressOf({{1, 3, 20, 5}}), {}, false, {true, 20, 5}, {}},
      {"different stages", ProgressOf({{1, 3, 20, 5}}), ProgressOf({{1, 4, 9, 1}}), true, {true, 20, 5}, {true, 9, 1}},
      {"the same best", ProgressOf({{1, 3, 20, 5}}), ProgressOf({{1, 3, 20, 5}}), false, {true, 20, 5}, {}},
      {"the other worse", ProgressOf({{1, 3, 20, 5}}), ProgressOf({{1, 3, 30, 6}}), false, {true, 20, 5}, {}},
      {"fewer steps there, fewer pushes here",
       ProgressOf({{1, 3, 20, 5}}),
       ProgressOf({{1, 3, 15, 7}}),
       true,
       {true, 15, 5},
       {}},
      {"a clear of no steps", ProgressOf({{1, 3, 20, 5}}), ProgressOf({{1, 3, 0, 0}}), true, {true, 0, 0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TProgress merged = c.Into;
    EXPECT_EQ(merged.Merge(c.From), c.Changed);
    EXPECT_EQ(merged.Best(1, 3), c.Stage3);
    EXPECT_EQ(merged.Best(1, 4), c.Stage4);
    TProgress other = c.From;
    other.Merge(c.Into);
    EXPECT_EQ(other, merged) << "the order of a merge does not matter";
  }
  TProgress levels = ProgressOf({{5, 15, 1, 1}});
  EXPECT_TRUE(levels.Merge(ProgressOf({{1, 1, 2, 2}})));
  EXPECT_EQ(levels.Text(), "Tobrelle progress 1\n1 1 2 2\n5 15 1 1\n") << "every level and stage is taken";
}

TEST(ProgressTest, ASaveMergesWithWhatTheFileHoldsNow) {
  fs::path dir = FreshTestDir();
  const std::string path = (dir / "Tobrelle" / "progress.txt").string();
  TProgressSave first = MergeIntoProgressFile(path, ProgressOf({{1, 1, 12, 2}}));
  EXPECT_TRUE(first.Written) << first.Error;
  EXPECT_EQ(first.Error, "");
  EXPECT_EQ(first.LockError, "");
  // Another run wrote meanwhile: its clears stay and come back in the merge.
  WriteAll(path, "Tobrelle progress 1\n1 1 10 3\n2 5 40 4\n");
  TProgressSave second = MergeIntoProgressFile(path, ProgressOf({{1, 1, 12, 2}, {1, 2, 7, 1}}));
  EXPECT_TRUE(second.Written) << second.Error;
  EXPECT_EQ(ReadAll(path), "Tobrelle progress 1\n1 1 10 2\n1 2 7 1\n2 5 40 4\n");
  EXPECT_EQ(second.Merged, LoadProgressFile(path).Progress);
  EXPECT_EQ(second.KeptAside, "");
  // Beside the file only its lock stays.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir / "Tobrelle")) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"progress.txt", "progress.txt.lock"}));
}

TEST(ProgressTest, ASaveOverAFileThatCannotBeReadKeepsItAsideAndWhatCouldBeRead) {
  fs::path dir = FreshTestDir();
  const std::string path = (dir / "progress.txt").string();
  WriteAll(path, "Tobrelle progress 1\n1 2 20 4\nrubbish\n");
  TProgressSave save = MergeIntoProgressFile(path, ProgressOf({{1, 5, 10, 1}}));
  EXPECT_TRUE(save.Written) << save.Error;
  EXPECT_EQ(save.ReadError, path + ": line 3 is not LEVEL STAGE STEPS PUSHES");
  EXPECT_EQ(save.KeptAside, path + ".bad");
  EXPECT_EQ(ReadAll(path + ".bad"), "Tobrelle progress 1\n1 2 20 4\nrubbish\n");
  EXPECT_EQ(ReadAll(path), "Tobrelle progress 1\n1 2 20 4\n1 5 10 1\n");
  // A FIFO in the file's place is not waited on: set aside like any file that is not one.
  fs::remove(path);
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  save = MergeIntoProgressFile(path, ProgressOf({{1, 5, 10, 1}}));
  EXPECT_TRUE(save.Written) << save.Error;
  EXPECT_EQ(save.KeptAside, path + ".bad2");
  EXPECT_EQ(ReadAll(path), "Tobrelle progress 1\n1 5 10 1\n");
}

TEST(ProgressTest, ASaveThatCannotBeMadeSaysWhyAndThrowsNothing) {
  fs::path dir = FreshTestDir();
  WriteAll(dir / "plain", "x");
  const std::string below = (dir / "plain" / "Tobrelle" / "progress.txt").string();
  TProgressSave save;
  EXPECT_NO_THROW(save = MergeIntoProgressFile(below, ProgressOf({{1, 1, 1, 1}})));
  EXPECT_FALSE(save.Written);
  EXPECT_NE(save.Error.find(below), std::string::npos) << save.Error;
  EXPECT_EQ(save.Merged.Best(1, 1), (TStageBest{true, 1, 1})) << "the clears handed in are still there";
  EXPECT_EQ(ReadAll(dir / "plain"), "x");
  EXPECT_FALSE(MergeIntoProgressFile("", {}).Written) << "no file at all";
}

TEST(ProgressTest, ALockThatCannotBeHadIsGivenUpAndTheSaveGoesOn) {
  fs::path dir = FreshTestDir();
  const std::string path = (dir / "progress.txt").string();
  // Another run holds the lock, and keeps it.
  int held = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  TProgressSave save = MergeIntoProgressFile(path, ProgressOf({{3, 3, 3, 3}}), 50);
  ::close(held);
  EXPECT_TRUE(save.Written) << save.Error;
  EXPECT_EQ(save.LockError, path + ".lock: held by another run for more than 0 s");
  EXPECT_EQ(ReadAll(path), "Tobrelle progress 1\n3 3 3 3\n");
  // A lock file that is not one (a link, a FIFO) is not used, and not waited on.
  for (bool link : {true, false}) {
    SCOPED_TRACE(link ? "link" : "FIFO");
    fs::remove(path + ".lock");
    if (link)
      fs::create_symlink(dir / "elsewhere", path + ".lock");
    else
      ASSERT_EQ(::mkfifo((path + ".lock").c_str(), 0600), 0);
    save = MergeIntoProgressFile(path, ProgressOf({{3, 4, 3, 3}}));
    EXPECT_TRUE(save.Written) << save.Error;
    EXPECT_NE(save.LockError, "");
    EXPECT_FALSE(fs::exists(dir / "elsewhere"));
  }
  EXPECT_EQ(ReadAll(path), "Tobrelle progress 1\n3 3 3 3\n3 4 3 3\n");
}

// Runs of the program at once, each saving only its own clears, one at a time, as a launcher
// does at each clear: none may erase another's.
TEST(ProgressTest, WritersAtOnceNeverEraseEachOthersClears) {
  fs::path dir = FreshTestDir();
  const std::string path = (dir / "Tobrelle" / "progress.txt").string();
  constexpr int Rounds = 3;
  std::vector<std::thread> writers;
  std::vector<std::string> errors(ProgressLevels);
  for (int level = 1; level <= ProgressLevels; ++level)
    writers.emplace_back([&path, &errors, level] {
      for (int round = 0; round < Rounds; ++round)
        for (int stage = 1; stage <= ProgressStages; ++stage) {
          // Only this clear: what the file held is all the writer learns of the others'.
          TProgressSave save = MergeIntoProgressFile(path, ProgressOf({{level, stage, 100 - round, 50 - round}}));
          if (!save.Written || !save.LockError.empty())
            errors[static_cast<std::size_t>(level - 1)] += save.Error + save.LockError;
        }
    });
  for (std::thread& writer : writers) writer.join();
  for (const std::string& error : errors) EXPECT_EQ(error, "");
  TProgressRead read = LoadProgressFile(path);
  EXPECT_EQ(read.Error, "");
  for (int level = 1; level <= ProgressLevels; ++level)
    for (int stage = 1; stage <= ProgressStages; ++stage)
      EXPECT_EQ(read.Progress.Best(level, stage), (TStageBest{true, 100 - Rounds + 1, 50 - Rounds + 1}))
          << "level " << level << " stage " << stage;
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

TEST_F(ClearedStagesTest, EachClearIsHandedOverBeforeTheNextStageIsLoaded) {
  std::vector<TClearedStage> kept;
  std::vector<std::uint32_t> nextStages;
  Game().KeepClear = [&](const TClearedStage& cleared) {
    kept.push_back(cleared);
    nextStages.push_back(Map().NextStage);
  };
  SetStage({"@o.P"}, 2);
  ClearByPush(3, 1);
  ClearByPush(3, 2);
  EXPECT_EQ(kept, (std::vector<TClearedStage>{{3, 1, 0, 1}, {3, 2, 0, 1}}));
  EXPECT_EQ(nextStages, (std::vector<std::uint32_t>{2, 3})) << "the stage after the cleared one is still to come";
  EXPECT_EQ(Game().Results.Cleared, (std::vector<TClearedStage>{kept.back()})) << "a game's own clears";
  TGame copy = Game();
  ASSERT_TRUE(copy.KeepClear) << "the game window runs a copy of the launcher's game";
  copy.KeepClear({3, 9, 1, 1});
  EXPECT_EQ(kept.back(), (TClearedStage{3, 9, 1, 1}));
}

TEST_F(ClearedStagesTest, TheUsersSetAndTheEditorAreNotRecorded) {
  int handed = 0;
  Game().KeepClear = [&](const TClearedStage&) { ++handed; };
  ClearByPush(0);
  EXPECT_TRUE(Game().Results.Cleared.empty()) << "the user's own set";
  EXPECT_EQ(handed, 0);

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
