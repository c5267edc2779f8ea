// The player figure's keys: walking, pushing, the menu and the move log.
#include "TestStages.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/core/Errors.h"
#include "game/core/Texts.h"
#include "game/objects/HangulMenu.h"

namespace {

// Plays tiny stages through the test host and checks what a key does to the figure, the blocks,
// the sounds, the menu and the move log. SetStage lays out the board, Play starts it, and Hold or
// Press only leaves a key waiting: nothing happens until Frames runs the ticks that read it.
// Objects are numbered with the figure as 1 and the block as 2. The log tests also change the
// working directory, which the whole process shares, and put it back.
class InputTest : public GameTest {};

TEST_F(InputTest, HoldingAnArrowAgainstAWallTurnsAndLogsEveryTick) {
  SetStage({"@#", "#"});
  Play();
  // Anything but 3 here, so that the check below proves a turn.
  Figure().Facing = 1;
  Host().Hold(vk::Up);
  Frames(4);
  EXPECT_EQ(At(1), (TPoint{0, 0}));
  EXPECT_EQ(Figure().Facing, 3);
  // The blocked figure never starts a move, so each of the four ticks reads the key afresh and
  // logs another 8.
  EXPECT_EQ(session.System().MoveLog, "8888");
}

TEST_F(InputTest, UpAndDownTogetherMoveUpAndLogBothOnEachStartingTick) {
  SetStage({"@....."});
  Play();
  Host().Hold(vk::Up);
  Host().Hold(vk::Down);
  Frames(6);  // two moves of three ticks each
  EXPECT_EQ(At(1), (TPoint{2, 0}));
  // Keys are read only on a tick that finds the figure at rest: six ticks hold two starts, and
  // each adds "82".
  EXPECT_EQ(session.System().MoveLog, "8282");
}

TEST_F(InputTest, SpacePushesWithTheSoundOnlyWhenARestingObjectIsInFront) {
  // With the sound on, an empty Sounds list means that no push took place, not that it was muted.
  Game().Options.SoundOn = 1;
  SetStage({"@o......#"});
  Play();
  Figure().Facing = 1;  // toward row + 1: nothing there
  Host().Press(vk::Space);
  Frames(1);
  EXPECT_TRUE(Host().Sounds.empty());
  EXPECT_EQ(session.System().MoveLog, "#");
  Figure().Facing = 3;
  Host().Press(vk::Space);
  Frames(1);
  ASSERT_EQ(Host().Sounds.size(), 1u);
  EXPECT_EQ(Host().Sounds[0], "Push.Wav");
  EXPECT_TRUE(Block(2)->Moving);
  EXPECT_EQ(session.System().MoveLog, "##");
}

TEST_F(InputTest, ACellReservedByAMoveIsNoObjectToPush) {
  Game().Options.SoundOn = 1;
  SetStage({"@...o"});
  Play();
  // The object layer is no longer empty in front of the figure, yet block 2 itself still rests at
  // column 4.
  Map().SetCell(ObjectLayer, 1, 0, 102);
  Figure().Facing = 3;
  Host().Press(vk::Space);
  Frames(1);
  EXPECT_TRUE(Host().Sounds.empty());
  EXPECT_FALSE(Block(2)->Moving);
  EXPECT_EQ(session.System().MoveLog, "#");
}

TEST_F(InputTest, SpacePressedDuringAMoveIsHandledWhenTheMoveEnds) {
  SetStage({"@.o...#"});
  Play();
  // The tap uses the first of the move's three ticks, the frame after the press the second.
  Tap(vk::Up);
  Host().Press(vk::Space);
  Frames(1);
  EXPECT_FALSE(Block(2)->Moving);
  Frames(2);  // the move ends; the next tick reads the press
  EXPECT_TRUE(Block(2)->Moving || At(2).X > 2);
}

TEST_F(InputTest, EscapeOrTheRightButtonOpensThePlayOrEditMenu) {
  for (int key : {vk::Escape, vk::RButton}) {
    for (bool edit : {false, true}) {
      // Clears away the menu that the previous round left open.
      session.Reset();
      SetStage({"@"});
      Game().Options.EditMode = edit;
      Play();
      Host().Press(key);
      Frames(1);
      ASSERT_EQ(session.System().GameState, gsMenu);
      THangulMenu& menu = *session.System().Menu;
      EXPECT_EQ(menu.ItemCount, 5);
      EXPECT_EQ(menu.GetItem(1), Wansung(edit ? "이번 판 처음 위치대로" : "이번 판 처음부터 다시"));
      EXPECT_EQ(menu.MenuLeft, edit ? 236 : 232);
      EXPECT_EQ(menu.MenuTop, 190);
    }
  }
}

TEST_F(InputTest, KeysAreDeadWithoutTheFocusAndPressesStayPending) {
  SetStage({"@o.....#"});
  Play();
  Figure().Facing = 3;
  Host().SetFocus(false);
  Host().Hold(vk::Down);
  Host().Press(vk::Space);
  Frames(3);
  EXPECT_EQ(At(1), (TPoint{0, 0}));
  EXPECT_FALSE(Block(2)->Moving);
  // Let go before the focus returns, so that the pending Space is the only key left to act.
  Host().Release(vk::Down);
  Host().SetFocus(true);
  Frames(1);
  EXPECT_TRUE(Block(2)->Moving);
}

TEST_F(InputTest, F11AppendsTheStageAndTheMoveLog) {
  auto dir = FreshTestDir();
  auto old = std::filesystem::current_path();
  // The log is opened by its bare name, so it lands in the current directory.
  std::filesystem::current_path(dir);
  std::filesystem::remove("AutoGrap.Txt");
  SetStage({"@#"}, 7);
  Play(7);
  session.System().MoveLog = "84#";
  Host().Press(vk::F11);
  Frames(1);
  Host().Press(vk::F11);
  Frames(1);
  std::ifstream file("AutoGrap.Txt", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  std::filesystem::current_path(old);
  // Each F11 appends the stage number and the log closed with "$". The log is not emptied by
  // writing it, so the second record equals the first.
  EXPECT_EQ(text.str(), "<7>\r\n84#$\r\n<7>\r\n84#$\r\n");
}

TEST_F(InputTest, AnUnwritableMoveLogRaisesAnError) {
  auto dir = FreshTestDir();
  std::filesystem::create_directories(dir / "AutoGrap.Txt");  // a directory in the way
  auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  SetStage({"@"});
  Play();
  Host().Press(vk::F11);
  EXPECT_THROW(Frames(1), TFileError);
  std::filesystem::current_path(old);
}

// A FIFO in the move log's place (no reader, or a reader that would take the log anywhere):
// F11 answers at once with the error the host shows, and the FIFO gets nothing.
TEST_F(InputTest, F11OntoAFifoAnswersAtOnceWithAnError) {
  auto dir = FreshTestDir();
  // Checked before the directory changes, because a failing ASSERT returns at once and would skip
  // the way back.
  ASSERT_EQ(::mkfifo((dir / "AutoGrap.Txt").c_str(), 0644), 0);
  auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  SetStage({"@"});
  Play();
  session.System().MoveLog = "84#";
  Host().Press(vk::F11);
  std::string error = GameErrorWithin([&] { Frames(1); }, dir / "AutoGrap.Txt");
  std::filesystem::current_path(old);
  EXPECT_EQ(error, "AutoGrap.Txt: is not a regular file");
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "AutoGrap.Txt"));
}

}  // namespace
