// The game driver: the play frame, the menu commands, both zooms and the ending.
#include "TestStages.h"

#include "game/core/Driver.h"
#include "game/core/Texts.h"
#include "game/objects/Board.h"
#include "game/objects/HangulMenu.h"

namespace {

class DriverTest : public GameTest {
 protected:
  int CurrentStage() { return Map().NextStage - 1; }
  // Gives stage n a block on a distinct cell so boards can be told apart.
  void NumberedStages() {
    for (int n = 1; n <= StageCount; ++n) {
      SetStage({"@"}, n);
      Map().Stages[n].Object[CellIndex(n, 5)] = 2;
    }
  }
  int StageOnBoard() { return At(2).X; }
  std::optional<THeadlessHost::TPrinted> ClosingMessage() {
    for (const auto& printed : Host().Printed)
      if (printed.Text == Wansung("와... 난 천재다...")) return printed;
    return std::nullopt;
  }
};

TEST(ZoomRectTest, CentredPartShrinksWithTime) {
  EXPECT_EQ(ZoomRect(0, 640, 480), (TRect{0, 0, 640, 480}));
  EXPECT_EQ(ZoomRect(350, 640, 480), (TRect{160, 120, 480, 360}));  // 320 x 240 at (160, 120)
  EXPECT_EQ(ZoomRect(700, 640, 480), (TRect{320, 240, 320, 240}));
  EXPECT_EQ(ZoomRect(1, 800, 600), (TRect{0, 0, 800, 600}));        // truncating
  EXPECT_EQ(ZoomRect(701, 640, 480), (TRect{320, 240, 320, 240}));  // 320*701/700 = 320
  TRect beyond = ZoomRect(800, 640, 480);
  EXPECT_LT(beyond.Right - beyond.Left, 0) << "handed over as computed";
}

TEST_F(DriverTest, APlayFrameDrawsPointsFinishesThenTicks) {
  SetStage({"@"});
  Play();
  Host().RecordSprites = true;
  Frames(1);
  EXPECT_EQ(session.System().FrameNo, 1);
  ASSERT_EQ(Host().Presented.size(), 1u);
  EXPECT_FALSE(Host().Presented[0].has_value()) << "the whole back surface";
  ASSERT_GT(Host().Sprites.size(), 41u * 15u) << "every cell of the view";
  const auto& sprites = Host().Sprites;
  EXPECT_EQ(sprites[sprites.size() - 2].Source, (TRect{434, 0, 452, 18}))
      << "the pointer (picture 1 after the first toggle) after the board";
  EXPECT_EQ(sprites.back().Source, (TRect{249, 285, 562, 315})) << "then the caption bar";
  EXPECT_EQ(Host().Printed.size(), 2u) << "the caption and the maker line";
  EXPECT_EQ(session.System().GameState, gsPlay);
}

TEST_F(DriverTest, TheFrameThatClearsAStageDrawsTwiceBeforeAndAfterTheObjectsMoved) {
  SetStage({"@o.P"});
  SetStage({"@"}, 2);
  Play();
  Figure().Facing = 3;
  Host().Press(vk::Space);
  Host().RecordSprites = true;
  int drawsBefore = 0;
  while (CurrentStage() == 1) {
    drawsBefore = session.System().FrameNo;
    Host().Sprites.clear();
    Frames(1);
  }
  EXPECT_EQ(session.System().FrameNo - drawsBefore, 2);
  std::vector<TPoint> blocks;
  for (const auto& sprite : Host().Sprites)
    if (sprite.Source == TRect{180, 227, 240, 272} && !sprite.Exact) blocks.push_back({sprite.X, sprite.Y});
  // The block is drawn 7 pixels below an object's foot point, which is 20 above
  // the cell's foot point, which is (29, 41) from the cell's box corner.
  ASSERT_EQ(blocks.size(), 2u);
  TPoint onPile = {CellBoxOrigin(Game(), 3, 0).X + 29, CellBoxOrigin(Game(), 3, 0).Y + 41 - 20 + 7};
  TPoint before = {CellBoxOrigin(Game(), 2, 0).X + 29 + 20, CellBoxOrigin(Game(), 2, 0).Y + 41 - 20 + 7 - 9};
  EXPECT_EQ(blocks[0], before) << "two of three ticks on the way from (2, 0)";
  EXPECT_EQ(blocks[1], onPile);
  EXPECT_EQ(session.System().GameState, gsClearingZoom);
  EXPECT_EQ(session.System().WipeStart, 0u);
  EXPECT_FALSE(Map().Cleared);
}

TEST_F(DriverTest, ClearingShrinksTheOldPictureThenGrowsTheNextStage) {
  SetStage({"@T"});
  SetStage({"@"}, 2);
  Play();
  Tap(vk::Up);
  while (session.System().GameState == gsPlay) Frames(1);
  ASSERT_EQ(CurrentStage(), 2);
  Host().Presented.clear();
  int drawsBefore = session.System().FrameNo;

  Frames(1);  // the clearing zoom takes its start time
  EXPECT_TRUE(Host().Presented.empty());
  std::vector<TRect> shrinking, growing;
  while (session.System().GameState == gsClearingZoom) {
    Host().Presented.clear();
    Frames(1);
    ASSERT_TRUE(Host().Presented.front().has_value());
    shrinking.push_back(*Host().Presented.front());
  }
  EXPECT_EQ(session.System().FrameNo - drawsBefore, 1) << "the next stage is drawn once";
  while (session.System().GameState == gsOpeningZoom) {
    Host().Presented.clear();
    Frames(1);
    if (!Host().Presented.empty()) growing.push_back(*Host().Presented.front());
  }
  EXPECT_EQ(session.System().GameState, gsPlay);
  EXPECT_EQ(session.System().FrameNo - drawsBefore, 1) << "the zooms draw nothing";
  ASSERT_GT(shrinking.size(), 40u);
  ASSERT_GT(growing.size(), 40u);
  EXPECT_EQ(shrinking.front(), ZoomRect(16, 640, 480));
  EXPECT_GT(shrinking.back().Left, 319);
  EXPECT_EQ(growing.front(), ZoomRect(700 - 16, 640, 480));
  EXPECT_LT(growing.back().Left, 12);
  for (std::size_t i = 1; i < shrinking.size(); ++i) EXPECT_GE(shrinking[i].Left, shrinking[i - 1].Left);
  for (std::size_t i = 1; i < growing.size(); ++i) EXPECT_LE(growing[i].Left, growing[i - 1].Left);
}

TEST_F(DriverTest, WarpPastStageFifteenInPlayKeepsItThenClearingEndsTheGame) {
  NumberedStages();
  Map().Stages[15] = StageFromText({"@T"});
  Map().Stages[15].Object[CellIndex(15, 5)] = 2;
  Play(15);
  ChooseMenuItem(2);  // "다음 판으로 워~~프 !"
  EXPECT_TRUE(Map().SetFinished);
  EXPECT_EQ(StageOnBoard(), 15);
  EXPECT_EQ(session.System().GameState, gsPlay);

  Tap(vk::Up);  // onto the toilet
  int frames = 0;
  while (session.Running() && frames < 1000) frames += session.RunFrames(1);
  EXPECT_FALSE(session.Running()) << "the ending closes the game window";
  ASSERT_EQ(Host().Fills.size(), 1u);
  EXPECT_EQ(Host().Fills[0], 0u);
  auto message = ClosingMessage();
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(message->X, 248);
  EXPECT_EQ(message->Y, 232);
  EXPECT_TRUE(message->Outline);
  EXPECT_EQ(message->Colour, 0x00FFFFFFu);
  EXPECT_EQ(session.System().GameState, gsPlay);
  EXPECT_EQ(session.Figure(), nullptr) << "shut down frees the objects";
  // zooms (2 x 700 ms) and the 2100 ms hold at 16 ms per frame
  EXPECT_GT(frames * 16, 700 + 700 + 2100);
  EXPECT_LT(frames * 16, 700 + 700 + 2100 + 200);
}

TEST_F(DriverTest, TheClosingMessageIsCentredAtHighResolution) {
  Game().Options.HighResolution = 1;
  SetStage({"@T"}, 15);
  Play(15);
  Map().NextStage = 16;
  Map().LoadStage();  // as the warp past the last stage does
  Tap(vk::Up);
  session.RunFrames(200);
  auto message = ClosingMessage();
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(message->X, 328);
  EXPECT_EQ(message->Y, 292);
}

TEST_F(DriverTest, RestartAfterTheWarpPastFifteenReloadsFifteen) {
  NumberedStages();
  Play(15);
  ChooseMenuItem(2);
  ASSERT_TRUE(Map().SetFinished);
  ChooseMenuItem(1);
  EXPECT_FALSE(Map().SetFinished);
  EXPECT_EQ(CurrentStage(), 15);
  EXPECT_EQ(StageOnBoard(), 15);
}

struct MenuCase {
  const char* name;
  bool edit;
  int stage;
  int item;
  int stageAfter;  // the stage on the board afterwards
};

TEST_F(DriverTest, MenuCommandsRestartAndWarp) {
  const MenuCase cases[] = {
      {"play: restart", false, 7, 1, 7},
      {"play: next", false, 7, 2, 8},
      {"edit: restart", true, 7, 1, 7},
      {"edit: previous", true, 7, 2, 6},
      {"edit: previous on stage 1 reloads 1", true, 1, 2, 1},
      {"edit: next", true, 7, 3, 8},
      {"edit: next on stage 15 reloads 15", true, 15, 3, 15},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    session.Reset();
    NumberedStages();
    Game().Options.EditMode = c.edit;
    Play(c.stage);
    Tap(vk::Up);  // change the board, so that a reload shows
    Frames(5);
    ChooseMenuItem(c.item);
    EXPECT_EQ(CurrentStage(), c.stageAfter);
    EXPECT_EQ(StageOnBoard(), c.stageAfter);
    EXPECT_EQ(At(1), (TPoint{0, 0}));
    EXPECT_FALSE(Map().SetFinished);
    EXPECT_EQ(session.System().Menu, nullptr);
    EXPECT_EQ(session.System().GameState, gsPlay);
  }
}

TEST_F(DriverTest, MenuTurnsTheBoardAndQuits) {
  SetStage({"@"});
  Play();
  ChooseMenuItem(3);
  EXPECT_EQ(At(1), (TPoint{16, 0}));
  ChooseMenuItem(5);
  EXPECT_FALSE(session.Running());
  EXPECT_EQ(session.System().GameState, gsPlay);
}

TEST_F(DriverTest, EditMenuStoresTheBoardAndQuits) {
  Game().Options.EditMode = 1;
  SetStage({"@"}, 4);
  Play(4);
  Tap(vk::Up);
  Frames(5);
  ChooseMenuItem(4);  // "< 이번 판 저장 하자 >"
  // A board without a goal has no solution: the store asks first.
  ASSERT_EQ(session.System().GameState, gsMenu);
  EXPECT_EQ(Map().Stages[4].Object[CellIndex(1, 0)], 0);
  Host().Press(vk::Down);
  Frames(1);
  Host().Press(vk::Return);  // "그래도 저장하자"
  Frames(1);
  EXPECT_EQ(Map().Stages[4].Object[CellIndex(1, 0)], 1);
  EXPECT_EQ(Map().Stages[4].Object[CellIndex(0, 0)], 0);
  ChooseMenuItem(5);
  EXPECT_FALSE(session.Running());
}

TEST_F(DriverTest, ACancelledMenuChangesNothingAndPausesASlide) {
  SetStage({"@o.........#"});
  Play();
  Figure().Facing = 3;
  Host().Press(vk::Space);
  Frames(3);
  Host().Press(vk::Escape);
  Frames(1);
  ASSERT_EQ(session.System().GameState, gsMenu);
  ASSERT_TRUE(Block(2)->Moving);
  TPoint sliding = At(2);
  int step = Block(2)->StepCount;
  int presentedBefore = static_cast<int>(Host().Presented.size());
  Frames(20);
  EXPECT_EQ(static_cast<int>(Host().Presented.size()) - presentedBefore, 20) << "the open menu is shown";
  EXPECT_GE(Host().Printed.size(), 5u);
  EXPECT_EQ(At(2), sliding);
  Host().Press(vk::Escape);
  presentedBefore = static_cast<int>(Host().Presented.size());
  Frames(1);
  EXPECT_EQ(static_cast<int>(Host().Presented.size()), presentedBefore) << "the closing frame shows nothing";
  EXPECT_EQ(session.System().GameState, gsPlay);
  EXPECT_EQ(At(2), sliding);
  EXPECT_EQ(Block(2)->StepCount, step);
  Frames(40);
  EXPECT_EQ(At(2), (TPoint{10, 0}));
}

TEST_F(DriverTest, AGameAlwaysStartsInPlayWithoutALeftoverMenu) {
  SetStage({"@"});
  session.System().GameState = gsMenu;
  session.System().Menu = std::make_unique<THangulMenu>();
  session.System().Following = 1;
  Play();
  EXPECT_EQ(session.System().GameState, gsPlay);
  EXPECT_EQ(session.System().Menu, nullptr);
  EXPECT_FALSE(session.System().Following);
  Frames(1);
  EXPECT_EQ(session.System().FrameNo, 1);
}

TEST_F(DriverTest, StartUpDiscardsEarlierPressesAndBuildsTheSpriteTables) {
  SetStage({"@o"});
  Host().Press(vk::Space);
  Host().Press(vk::Escape);
  Play();
  Figure().Facing = 3;
  Frames(3);
  EXPECT_EQ(At(2), (TPoint{1, 0}));
  EXPECT_EQ(session.System().GameState, gsPlay);
  ASSERT_NE(session.System().Tiles[23], nullptr);
  EXPECT_EQ(session.System().Tiles[23]->Source, (TRect{180, 227, 240, 272}));
  EXPECT_EQ(session.System().FigureFrames[11], (TRect{361, 214, 415, 284}));
}

TEST_F(DriverTest, TheTuneFollowsTheLevelAndStopsAtShutDown) {
  const std::pair<int, const char*> cases[] = {{0, "HerTecno.Mid"}, {1, "HerMap1.Mid"}, {2, "HerMap1.Mid"},
                                               {3, "Nemo1.Mid"},    {4, "Nemo1.Mid"},   {5, "HerTecno.Mid"}};
  for (auto [level, tune] : cases) {
    SCOPED_TRACE(level);
    session.Reset();
    SetProgramDirectory(::testing::TempDir() + "no-such-dir");
    Game().Options.SoundOn = 1;
    SetStage({"@"});
    Game().SelectedLevel = level;
    session.Start();
    ASSERT_EQ(Host().Music.size(), 1u);
    EXPECT_EQ(Host().Music[0], tune);
    session.Stop();
    EXPECT_TRUE(Host().MusicClosed);
  }
  SetProgramDirectory("");
  session.Reset();
  SetStage({"@"});
  Play();
  session.Stop();
  EXPECT_TRUE(Host().Music.empty());
  EXPECT_FALSE(Host().MusicClosed);
}

// A tune the host cannot play leaves the game without music and the reason for the launcher; the
// game starts and plays as with music. The next game starts without the old reason.
TEST_F(DriverTest, ATuneThatCannotPlayIsHandedBackAndTheGamePlaysOn) {
  Game().Options.SoundOn = 1;
  Host().MusicFailure = "MIDI 파일이 아닙니다";
  SetStage({"@.."});
  Play();
  EXPECT_EQ(Game().MusicProblem, "HerTecno.Mid (MIDI 파일이 아닙니다)");
  ASSERT_NE(session.Figure(), nullptr);
  Tap(vk::Up);
  Frames(5);
  EXPECT_EQ(At(1), (TPoint{1, 0}));
  session.Stop();
  Host().MusicFailure.clear();
  Game().Options.SoundOn = 1;
  session.Start();
  EXPECT_EQ(Game().MusicProblem, "");
}

TEST_F(DriverTest, BuiltInLevelsClearTheSetButEditModeKeepsIt) {
  SetProgramDirectory(::testing::TempDir() + "no-such-dir");
  SetStage({"@o"}, 2);
  Game().SelectedLevel = 2;
  session.Start();
  EXPECT_EQ(Map().Stages[2].Object[CellIndex(1, 0)], 0) << "a built-in level clears the set";
  session.Reset();
  SetStage({"@o"}, 2);
  Game().Options.EditMode = 1;
  Game().SelectedLevel = 2;
  Game().SelectedStage = 2;
  session.Start();
  SetProgramDirectory("");
  EXPECT_EQ(Map().Level, 0u);
  EXPECT_EQ(At(2), (TPoint{1, 0}));
}

}  // namespace
