// Command-string playback, solution lines and the solution file.
#include "TestStages.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "game/core/Errors.h"
#include "game/core/Notice.h"
#include "game/core/Solutions.h"
#include "game/core/Texts.h"

namespace {

// Checks how a stored solution line becomes a command string and how that string is played in a
// headless game. ExpandSolution is tried on bare strings and the file readers on small files in
// fresh folders, while the playback tests put commands straight into TSystem and count frames. The
// ShowSolution tests join these parts: a line of AutoSol.Txt is read, expanded, given its `$` end
// mark and played on the restarted stage.
TEST(ExpandSolutionTest, CompressedLines) {
  struct Case {
    const char* line;
    const char* expanded;
  };
  // After `!` a digit is followed by its count, and `#` stands alone: `83` gives `888`, `#` is
  // copied, `42` gives `44`, and `61` gives a single `6`.
  const Case cases[] = {
      {"!83#42#61", "888#44#6"},
      {"!80", ""},
      {"!#", "#"},
      {"!", ""},
      {"!6", ""},        // a digit without its count is cut
      {"!82#6", "88#"},  // ... and so is everything after it
      {"!8a66", ""},     // a count that is not a digit ends the line
      {"!#8:", "#"},
      {"!$", "$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ExpandSolution(c.line), c.expanded);
  }
}

TEST(ExpandSolutionTest, NeverLongerThan255) {
  std::string line = "!";
  // The pairs ask for 900 characters. 28 of them give 252, so the limit of 255 falls inside the
  // 29th, which adds only three of its nine.
  for (int i = 0; i < 100; ++i) line += "89";
  EXPECT_EQ(ExpandSolution(line), std::string(255, '8'));
}

class SolutionFileTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& text) {
    std::string name = (FreshTestDir() / "solutions.txt").string();
    // The unnamed stream is destroyed at the end of this statement, so the text is on disk before
    // the name is returned. Binary mode keeps the line ends just as the test spells them.
    std::ofstream(name, std::ios::binary) << text;
    return name;
  }
};

TEST_F(SolutionFileTest, SectionsAndEmptyLinesAreCounted) {
  // Section 2 holds five lines, two of them empty. Empty lines take no number, so `66`, `44` and
  // `#6` are solutions 1, 2 and 3, and the carriage returns are not part of the result.
  std::string name = Write("[1]\r\n88\r\n[2]\r\n\r\n66\r\n44\r\n\r\n#6\r\n");
  EXPECT_EQ(ReadSolution(name, 2, 3), "#6");
  EXPECT_EQ(ReadSolution(name, 2, 1), "66");
  EXPECT_EQ(ReadSolution(name, 1, 1), "88");
}

TEST_F(SolutionFileTest, MissingSolutionsAreEmptyNotAnotherLevelsLine) {
  std::string name = Write("[1]\n88\n!83\n[2]\n66\n");
  EXPECT_EQ(ReadSolution(name, 1, 2), "888");
  // Section 1 has two lines. A search that ran on past the `[2]` heading would give `66` here.
  EXPECT_EQ(ReadSolution(name, 1, 3), "");
  EXPECT_EQ(ReadSolution(name, 2, 2), "");
  EXPECT_EQ(ReadSolution(name, 4, 1), "");
  EXPECT_EQ(ReadSolution(::testing::TempDir() + "none.txt", 1, 1), "");
}

// A solution file is read whole and bounded: what cannot be a solution file is an error that
// names the file and the reason, never a long wait.
TEST_F(SolutionFileTest, FilesThatCannotBeSolutionFilesAreErrors) {
  std::filesystem::path dir = FreshTestDir();
  std::string folder = (dir / "folder").string();
  std::filesystem::create_directories(folder);
  std::string longLine = (dir / "long.txt").string();
  std::ofstream(longLine, std::ios::binary) << "[1]\n88\n" << std::string(MaxSolutionLineBytes + 1, '6') << "\n";
  struct Case {
    std::string file, reason;
    std::int64_t offset;
  };
  // The offset counts bytes from 0: `[1]\n` takes 4 and `88\n` takes 3, so the long line starts at
  // 7. /dev/zero never comes to an end, so it has to be refused for its kind and not after
  // reading.
  const Case cases[] = {
      {folder, "is a folder", TLoadError::NoOffset},
      {"/dev/zero", "is not a regular file", TLoadError::NoOffset},
      {longLine, "a line longer than 65536 bytes", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    try {
      ReadSolutionFile(c.file);
      ADD_FAILURE() << "no error";
    } catch (const TLoadError& error) {
      EXPECT_EQ(error.File, c.file);
      EXPECT_EQ(error.Reason, c.reason);
      EXPECT_EQ(error.Offset, c.offset);
    }
  }
  // A line of exactly the limit is still accepted, and it comes back whole: the 255 characters of
  // an expanded line do not bound a plain one.
  std::string exact = (dir / "exact.txt").string();
  std::ofstream(exact, std::ios::binary) << "[1]\n" << std::string(MaxSolutionLineBytes, '6') << "\n";
  EXPECT_EQ(ReadSolutionFile(exact).Line(1, 1).size(), MaxSolutionLineBytes);
}

class PlaybackTest : public GameTest {
 protected:
  // Starts playback without a solution file. Position and wait are cleared too, so that a string
  // given after another begins at its first command and without a leftover delay.
  void Replay(const std::string& commands) {
    TSystem& system = session.System();
    system.Commands = commands;
    system.ReplayOn = 1;
    system.CommandPos = 0;
    system.CommandWait = 0;
  }
};

TEST_F(PlaybackTest, AMoveTakesThreeFramesAndTheEndComesOnTheNext) {
  SetStage({"@...."});
  Play();
  Replay("8$");
  Frames(2);
  EXPECT_TRUE(Figure().Moving);
  Frames(1);
  EXPECT_EQ(At(1), (TPoint{1, 0}));
  EXPECT_FALSE(Figure().Moving);
  EXPECT_TRUE(session.System().ReplayOn);
  // The end mark is only read once the figure rests, so it costs a frame of its own: three for the
  // move, the fourth for `$`.
  Frames(1);
  EXPECT_FALSE(session.System().ReplayOn);
}

TEST_F(PlaybackTest, APushWithNothingInFrontWaitsWalkFramePlusOne) {
  SetStage({"@...."});
  Play();
  Replay("#8$");
  Frames(1);  // the push
  // With a WalkFrame of 3, for example, frame 1 plays the push, frames 2 to 5 wait, and the move
  // starts on frame 6.
  for (int i = 0; i < Game().WalkFrame + 1; ++i) {
    Frames(1);
    EXPECT_FALSE(Figure().Moving) << "waiting, frame " << i;
  }
  Frames(1);
  EXPECT_TRUE(Figure().Moving);
}

TEST_F(PlaybackTest, APlayedPushMovesTheBlockWithoutSound) {
  // Sound is switched on so that the empty sound list below can only be due to the playback.
  Game().Options.SoundOn = 1;
  SetStage({"@o...#"});
  Play();
  // Turned toward the block by hand, so that the string needs no move before its push. The block
  // then slides from column 1 to column 4, where the wall stops it.
  Figure().Facing = 3;
  Replay("#$");
  Frames(12);
  EXPECT_EQ(At(2), (TPoint{4, 0}));
  EXPECT_TRUE(Host().Sounds.empty());
  EXPECT_FALSE(session.System().ReplayOn);
}

TEST_F(PlaybackTest, EscapeStopsAfterTheMoveInProgressAndOpensNoMenu) {
  SetStage({"@......"});
  Play();
  Replay("8888$");
  Frames(4);  // one move done, the second under way
  Host().Press(vk::Escape);
  Frames(1);
  EXPECT_FALSE(session.System().ReplayOn);
  Frames(10);
  // Column 2 of the four moves asked for: the second move is completed, the third never begins.
  EXPECT_EQ(At(1), (TPoint{2, 0}));
  EXPECT_EQ(session.System().GameState, gsPlay);
}

TEST_F(PlaybackTest, PlaybackEndsAtTheEndOfAStringWithoutEndMark) {
  SetStage({"@......"});
  Play();
  Replay("8");
  Frames(10);
  EXPECT_FALSE(session.System().ReplayOn);
  EXPECT_EQ(At(1), (TPoint{1, 0}));
}

// What the playback plays goes into the move log as it is played (the end mark and characters
// that are no command do not).
TEST_F(PlaybackTest, PlaybackWritesWhatItPlaysToTheMoveLog) {
  SetStage({"@......"});
  Play();
  // `x` is skipped, but `k` turns up in the expected log, so it counts as a command.
  Replay("8x8k#$");
  Frames(30);
  EXPECT_EQ(session.System().MoveLog, "88k#");
}

class ShowSolutionTest : public PlaybackTest {
 protected:
  void SetUp() override {
    // The directory is set through a free function and would outlast the fixture, hence the reset
    // in TearDown. The session is already built when SetUp runs.
    dir = FreshTestDir();
    SetProgramDirectory(dir.string());
  }
  void TearDown() override { SetProgramDirectory(""); }
  std::filesystem::path dir;
};

TEST_F(ShowSolutionTest, RestartsTheStageAndPlaysItsLine) {
  // Level 1 reads section `[0]`: section numbers in the file are one below SelectedLevel.
  std::ofstream(dir / "AutoSol.Txt", std::ios::binary) << "[0]\r\n!82\r\n";
  std::filesystem::remove(dir / "Stage1.Map");
  Game().SelectedLevel = 1;
  SetStage({"@...."});
  Game().SelectedStage = 1;
  Game().Options.EditMode = 1;  // the user set under level 1's options
  session.Start();
  Game().SelectedLevel = 1;
  // A step by hand first, since a restart could not be told from a figure that never left its
  // start.
  Tap(vk::Up);
  Frames(5);
  ASSERT_EQ(At(1), (TPoint{1, 0}));
  session.System().ShowSolution();
  EXPECT_EQ(At(1), (TPoint{0, 0})) << "restarted";
  EXPECT_EQ(session.System().Commands, "88$");
  Frames(10);
  EXPECT_EQ(At(1), (TPoint{2, 0}));
}

TEST_F(ShowSolutionTest, DoesNothingForTheUserSetOrWithoutTheFile) {
  std::filesystem::remove(dir / "AutoSol.Txt");
  SetStage({"@...."});
  Play();
  // Play sets SelectedLevel to 0, the user set, for which ShowSolution does nothing. The level
  // therefore has to be changed after Play.
  Game().SelectedLevel = 1;
  Tap(vk::Up);
  Frames(5);
  session.System().ShowSolution();
  EXPECT_EQ(At(1), (TPoint{1, 0}));
  EXPECT_FALSE(session.System().ReplayOn);
  std::ofstream(dir / "AutoSol.Txt", std::ios::binary) << "[0]\r\n88\r\n";
  Game().SelectedLevel = 0;
  session.System().ShowSolution();
  EXPECT_EQ(At(1), (TPoint{1, 0}));
}

// A solution file that cannot be read ends nothing: the menu item leaves the stage in play as it
// was (not restarted, the counters and the move log kept), the screen names the file and the
// reason, and the game goes on; the next command takes the notice down.
TEST_F(ShowSolutionTest, ABrokenFileIsSaidOnTheScreenAndTheStagePlaysOn) {
  const std::filesystem::path file = dir / "AutoSol.Txt";
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string reason;
  };
  // `[1]\r\n` takes 5 bytes, hence byte 5 for the long line. That line is not in the section level
  // 1 reads, yet it makes the whole file an error.
  const Case cases[] = {
      {"too large",
       [&] {
         std::ofstream(file).close();
         std::filesystem::resize_file(file, MaxSolutionFileBytes + 1);  // sparse
       },
       "too large (4194305 bytes, at most 4194304)"},
      {"a long line",
       [&] { std::ofstream(file, std::ios::binary) << "[1]\r\n"
                                                   << std::string(MaxSolutionLineBytes + 1, '8'); },
       "a line longer than 65536 bytes (at byte 5)"},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "is not a regular file"},
      {"a folder", [&] { std::filesystem::create_directory(file); }, "is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session.Reset();
    // The case before may have left a folder or a FIFO under this name, which would get in the way
    // of making the next file. remove_all takes either, and a missing one is no error.
    std::filesystem::remove_all(file);
    c.make();
    SetStage({"@...."});
    Play();
    Game().SelectedLevel = 1;
    Tap(vk::Up);
    Frames(5);
    ASSERT_EQ(At(1), (TPoint{1, 0}));
    const TStageCounters before = session.System().Counters;
    const std::string log = session.System().MoveLog;
    const std::int32_t stage = Map().NextStage;
    ChooseMenuItem(4);  // "흐흘.. 해답이나 볼까나"
    ASSERT_TRUE(session.Running());
    EXPECT_FALSE(Host().CloseRequested);
    EXPECT_EQ(session.System().GameState, gsPlay);
    EXPECT_EQ(At(1), (TPoint{1, 0})) << "not restarted";
    EXPECT_EQ(Map().NextStage, stage);
    EXPECT_EQ(session.System().Counters.Steps, before.Steps);
    EXPECT_EQ(session.System().Counters.SolutionShown, 0);
    EXPECT_EQ(session.System().MoveLog, log);
    EXPECT_FALSE(session.System().ReplayOn);
    const std::vector<std::string> notice = {noticetext::SolutionUnreadable, ProgramDirectory() + "AutoSol.Txt",
                                             c.reason};
    EXPECT_EQ(Game().Notice.Lines, notice);
    // Emptied first, so that the texts found below were drawn by this one frame with the stage in
    // play.
    Host().Printed.clear();
    Frames(1);
    auto printed = [&](const std::string& utf8) {
      for (const auto& p : Host().Printed)
        if (p.Text == Wansung(utf8)) return true;
      return false;
    };
    EXPECT_TRUE(printed(noticetext::SolutionUnreadable));
    EXPECT_TRUE(printed(c.reason));
    Tap(vk::Up);
    Frames(5);
    EXPECT_EQ(At(1), (TPoint{2, 0})) << "the game goes on";
    EXPECT_EQ(session.System().Counters.Steps, before.Steps + 1);
    EXPECT_FALSE(Game().Notice.Shown()) << "the next command takes it down";
  }
}

// Without a command the notice stays its time, then goes.
TEST_F(ShowSolutionTest, TheNoticeStaysForItsTime) {
  std::filesystem::create_directory(dir / "AutoSol.Txt");
  SetStage({"@...."});
  Play();
  Game().SelectedLevel = 1;
  session.System().ShowSolution();
  ASSERT_TRUE(Game().Notice.Shown());
  // The loop stops at the first frame on which the full time has passed. The notice may still
  // stand then, and has two more frames to go.
  const std::uint32_t since = Host().Clock;
  while (Host().Clock - since < NoticeMilliseconds) Frames(1);
  EXPECT_TRUE(Game().Notice.Shown());
  Frames(2);
  EXPECT_FALSE(Game().Notice.Shown());
}

TEST_F(ShowSolutionTest, AMissingLineEndsThePlaybackAtOnce) {
  std::ofstream(dir / "AutoSol.Txt", std::ios::binary) << "[1]\r\n88\r\n";
  Game().Options.EditMode = 1;
  SetStage({"@...."}, 2);
  Play(2);
  Game().SelectedLevel = 1;
  session.System().ShowSolution();
  EXPECT_EQ(session.System().Commands, "$");
  Frames(1);
  EXPECT_FALSE(session.System().ReplayOn);
}

}  // namespace
