// The pointer: hover boxes, clicks that walk or push, and the editor controls.
#include "TestStages.h"

#include <cstdlib>

#include "game/core/Direction.h"
#include "game/objects/Board.h"
#include "game/objects/Input.h"
#include "game/objects/Sprites.h"

namespace {

class PointerTest : public GameTest {
 protected:
  // Puts the pointer in the middle of a cell's top face (for the current view).
  void PointAt(int col, int row) {
    TPoint box = CellBoxOrigin(Game(), col, row);
    Host().MovePointer({box.X + 30, box.Y + 14});
  }
  void ClickAt(int col, int row) {
    PointAt(col, row);
    Host().Press(vk::LButton);
    Frames(1);
  }
  std::vector<TPoint> Drawn(const TRect& source) {
    std::vector<TPoint> points;
    for (const auto& sprite : Host().Sprites)
      if (sprite.Source == source && sprite.Exact) points.push_back({sprite.X, sprite.Y});
    return points;
  }
  void DrawOnce() {
    Host().RecordSprites = true;
    Host().Sprites.clear();
    Frames(1);
  }
};

const std::vector<std::string_view> Field = {
    "@..o....",
    ".o......",
    "...~xP1.",
    "........",
};

TEST_F(PointerTest, AClickWalksThereAlongTheShortestWay) {
  SetStage(Field);
  Play();
  Frames(1);
  std::string way = Map().FindWalkPath(0, 0, 3, 3);
  ClickAt(3, 3);
  TSystem& system = session.System();
  EXPECT_TRUE(system.ReplayOn);
  EXPECT_TRUE(system.Following);
  EXPECT_EQ(system.FollowCell, (TPoint{3, 3}));
  EXPECT_EQ(system.FollowOffset, (TPoint{30, 14}));
  EXPECT_EQ(system.Commands, way + "$");
  EXPECT_EQ(way.size(), 6u);
  Frames(40);
  EXPECT_EQ(At(1), (TPoint{3, 3}));
  EXPECT_FALSE(system.ReplayOn);
  EXPECT_FALSE(system.Following) << "the follow ends with the playback";
}

TEST_F(PointerTest, AClickOnANeighbouringBlockPushesItWithTheSound) {
  Game().Options.SoundOn = 1;
  SetStage(Field);
  Play();
  Frames(1);
  ClickAt(0, 1);  // no block there: a walk of one step
  Frames(5);
  ASSERT_EQ(At(1), (TPoint{0, 1}));
  EXPECT_TRUE(Host().Sounds.empty());
  ClickAt(1, 1);
  EXPECT_EQ(session.System().Commands, "#$");
  EXPECT_EQ(Figure().Facing, 3);
  EXPECT_EQ(Host().Sounds, (std::vector<std::string>{"Push.Wav"}));
  Frames(40);
  EXPECT_EQ(At(3), (TPoint{16, 1})) << "the block slid to the edge";
}

// Arrows tapped ahead of the figure are dropped by a click: it walks where the click says, and no
// further.
TEST_F(PointerTest, AClickDropsTheTapsNotYetWalked) {
  SetStage(Field);
  Play();
  Frames(1);
  Tap(vk::Right);
  ASSERT_TRUE(Figure().Moving);
  for (int key : {vk::Right, vk::Right}) Tap(key);
  ASSERT_EQ(Figure().TappedSteps, "66");
  ClickAt(2, 3);
  ASSERT_TRUE(session.System().ReplayOn);
  Frames(40);
  EXPECT_EQ(At(1), session.System().FollowCell) << "the cell clicked";
  EXPECT_TRUE(Figure().TappedSteps.empty());
}

TEST_F(PointerTest, AClickOnAFarOrDiagonalBlockWalksUpToIt) {
  SetStage(Field);
  Play();
  Frames(1);
  ClickAt(3, 0);  // block 2, three cells away
  EXPECT_EQ(session.System().Commands, "888$") << "the last step only turns toward the block";
  Frames(20);
  EXPECT_EQ(At(1), (TPoint{2, 0}));
  EXPECT_EQ(Figure().Facing, 3);
  EXPECT_FALSE(Block(3)->Moving);
  session.Reset();
  SetStage(Field);
  Play();
  Frames(1);
  ClickAt(1, 1);  // diagonal
  EXPECT_NE(session.System().Commands, "#$");
}

TEST_F(PointerTest, ClicksOffTheBoardAreIgnored) {
  SetStage(Field);
  Play();
  Frames(1);
  for (TPoint cell : {TPoint{-1, 0}, TPoint{0, -1}}) {
    SCOPED_TRACE(cell.X);
    ClickAt(cell.X, cell.Y);
    EXPECT_FALSE(session.System().ReplayOn);
    EXPECT_FALSE(session.System().Following);
  }
}

// Water, marked floor, a pile, a wall: she walks to the nearest cell beside it and turns toward
// it. Toward a wall or a pile a step would take her aside, so the walk ends with a turn there.
TEST_F(PointerTest, AClickOnACellSheCannotEnterWalksHerUpToItFacingIt) {
  struct Case {
    TPoint cell;
    bool turnCommand;
  };
  for (Case c : {Case{{3, 2}, false}, Case{{4, 2}, false}, Case{{5, 2}, true}, Case{{6, 2}, true}}) {
    SCOPED_TRACE(c.cell.X);
    session.Reset();
    SetStage(Field);
    Play();
    Frames(1);
    ClickAt(c.cell.X, c.cell.Y);
    TSystem& system = session.System();
    ASSERT_TRUE(system.ReplayOn);
    const std::string commands = system.Commands;
    ASSERT_GE(commands.size(), 2u);
    EXPECT_EQ(DirectionOfTurn(commands[commands.size() - 2]).has_value(), c.turnCommand) << commands;
    for (int frame = 0; frame < 200 && (system.ReplayOn || session.AnyMoving()); ++frame) Frames(1);
    TPoint at = At(1);
    EXPECT_EQ(std::abs(at.X - c.cell.X) + std::abs(at.Y - c.cell.Y), 1) << commands;
    EXPECT_EQ(system.Counters.Steps, static_cast<int>(commands.size()) - 2) << commands << ": no step aside";
    EXPECT_EQ(Figure().Facing, FacingOf(*DirectionOfDelta({c.cell.X - at.X, c.cell.Y - at.Y}))) << commands;
  }
}

TEST_F(PointerTest, StandingHighAClickWalksOnHerOwnLevel) {
  SetStage({"1@11", "...."});
  Map().Stages[1].Height[CellIndex(1, 0)] = 1;
  Play();
  Frames(1);
  ClickAt(3, 0);
  EXPECT_EQ(session.System().Commands, "88$");
  Frames(20);
  EXPECT_EQ(At(1), (TPoint{3, 0}));
}

TEST_F(PointerTest, TheHoverBoxShowsWhatAClickWouldDo) {
  SetStage(Field);
  Play();
  Frames(1);
  struct Case {
    TPoint cell;
    bool flat, wire;
  };
  for (Case c : {Case{{2, 3}, true, false}, Case{{1, 1}, false, true}, Case{{3, 2}, false, false},
                 Case{{6, 2}, false, false}, Case{{0, 0}, false, false}}) {
    SCOPED_TRACE(c.cell.X * 100 + c.cell.Y);
    PointAt(c.cell.X, c.cell.Y);
    DrawOnce();
    TPoint box = CellBoxOrigin(Game(), c.cell.X, c.cell.Y);
    std::vector<TPoint> flat, wire;
    if (c.flat) flat.push_back(box);
    if (c.wire) wire.push_back({box.X, box.Y - 13});
    EXPECT_EQ(Drawn(sheet::FlatBox), flat);
    EXPECT_EQ(Drawn(sheet::WireBox), wire);
    EXPECT_EQ(Drawn(sheet::Pointer(session.System().CursorFrame)), (std::vector<TPoint>{{box.X + 30, box.Y + 14}}));
  }
}

TEST_F(PointerTest, ThePointerPictureAlternatesAndHidesLeftOfTheSurfaceInPlay) {
  SetStage(Field);
  Play();
  Host().MovePointer({-5, 100});
  DrawOnce();
  int first = session.System().CursorFrame;
  auto pointer = Drawn(sheet::Pointer(first));
  ASSERT_EQ(pointer.size(), 1u);
  EXPECT_EQ(pointer[0], (TPoint{65531, 100}));
  DrawOnce();
  EXPECT_NE(session.System().CursorFrame, first);
}

TEST_F(PointerTest, EditorKeysChangeTheHoveredCell) {
  Game().Options.EditMode = 1;
  SetStage(Field);
  Play();
  Frames(1);
  PointAt(2, 3);
  Host().Press(vk::Add);
  Frames(1);
  Host().Press(vk::Add);
  Frames(1);
  EXPECT_EQ(Map().GetCell(HeightLayer, 2, 3), 2);
  Host().Press(vk::Subtract);
  Frames(1);
  EXPECT_EQ(Map().GetCell(HeightLayer, 2, 3), 1);
  session.System().Brush = fkToilet;
  Host().Press(vk::LButton);
  Frames(1);
  EXPECT_EQ(Map().GetCell(FloorLayer, 2, 3), fkToilet);
  EXPECT_FALSE(session.System().ReplayOn) << "no walk in the editor";
  Host().Press(vk::Digit0);
  Frames(1);
  EXPECT_EQ(Map().GetCell(ObjectLayer, 2, 3), 4);
  Host().Press(vk::Digit0);
  Frames(1);
  EXPECT_EQ(Map().GetCell(ObjectLayer, 2, 3), 0);
  // Holding "3" paints every hovered cell with floor kind 2.
  Host().Hold(vk::Digit0 + 3);
  for (int col = 0; col < 4; ++col) {
    PointAt(col, 3);
    Frames(1);
  }
  Host().Release(vk::Digit0 + 3);
  for (int col = 0; col < 4; ++col) EXPECT_EQ(Map().GetCell(FloorLayer, col, 3), fkCobbles);
  EXPECT_EQ(session.System().Brush, fkCobbles);
}

// Every editor key down and up again between two frames does what it does when held.
TEST_F(PointerTest, EditorKeysPressedAndLetGoWithinAFrameStillCount) {
  struct Case {
    int key;
    int floor, height, object;  // of the hovered cell (2, 3) afterwards
  };
  std::vector<Case> cases;
  for (int digit = 1; digit <= 9; ++digit) cases.push_back({vk::Digit0 + digit, digit - 1, 1, 0});
  cases.push_back({vk::Digit0, fkGround, 1, 4});  // a block
  cases.push_back({vk::Add, fkGround, 2, 0});
  cases.push_back({vk::Subtract, fkGround, 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    session.Reset();
    Game().Options.EditMode = 1;
    SetStage(Field);
    Play();
    Frames(1);
    PointAt(2, 3);
    Map().SetCell(HeightLayer, 2, 3, 1);
    Host().Hold(c.key);
    Host().Release(c.key);
    Frames(1);
    EXPECT_EQ(Map().GetCell(FloorLayer, 2, 3), c.floor);
    EXPECT_EQ(Map().GetCell(HeightLayer, 2, 3), c.height);
    EXPECT_EQ(Map().GetCell(ObjectLayer, 2, 3), c.object);
  }
}

TEST_F(PointerTest, TheEditorStacksAFlatBoxPerLevel) {
  Game().Options.EditMode = 1;
  SetStage(Field);
  Play();
  Frames(1);
  PointAt(6, 2);  // height 1
  DrawOnce();
  TPoint box = CellBoxOrigin(Game(), 6, 2);
  EXPECT_EQ(Drawn(sheet::FlatBox), (std::vector<TPoint>{box, {box.X, box.Y - 13}}));
  PointAt(3, 0);  // a block
  DrawOnce();
  box = CellBoxOrigin(Game(), 3, 0);
  EXPECT_EQ(Drawn(sheet::FlatBox), (std::vector<TPoint>{box, {box.X, box.Y - 13}}));
}

TEST_F(PointerTest, TheEditorsHoverBoxShowsTheLevelUnderThePointer) {
  Game().Options.EditMode = 1;
  SetStage({
      "@..o....",
      ".7......",
      "...~xP1.",
  });
  Play();
  Frames(1);
  struct Case {
    TPoint cell;
    int level;
    int boxes;  // flat boxes stacked above the ground one: the height, or 1 for a block
  };
  for (Case c : {Case{{2, 2}, 0, 0}, Case{{6, 2}, 1, 1}, Case{{1, 1}, 7, 7}, Case{{3, 0}, 0, 1}}) {
    SCOPED_TRACE(c.cell.X * 100 + c.cell.Y);
    PointAt(c.cell.X, c.cell.Y);
    DrawOnce();
    TPoint box = CellBoxOrigin(Game(), c.cell.X, c.cell.Y);
    std::vector<TPoint> digits;
    for (const auto& sprite : Host().Sprites)
      if (sprite.Source == sheet::HeightDigit(c.level)) digits.push_back({sprite.X, sprite.Y});
    // A level above 1 is also numbered on the cell's top face, which the board draws first.
    std::vector<TPoint> want;
    if (c.level >= 2) want.push_back({box.X + 26, box.Y + 9 - 13 * c.level});
    want.push_back({box.X + 26, box.Y + 9 - 13 * c.boxes});
    EXPECT_EQ(digits, want);
  }
  PointAt(-1, 1);  // off the board: no number
  DrawOnce();
  for (const auto& sprite : Host().Sprites) EXPECT_FALSE(sprite.Source == sheet::HeightDigit(0));
  Game().Options.EditMode = 0;
}

TEST_F(PointerTest, WhileFollowingThePointerStaysOnTheClickedSpot) {
  SetStage(Field);
  Play();
  Frames(1);
  ClickAt(2, 3);
  int followed = 0;
  for (int i = 0; i < 8 && session.System().Following; ++i, ++followed) {
    Frames(1);
    RenderBoard(Game());
    UpdatePointer(Game(), false);
    TPoint box = CellBoxOrigin(Game(), 2, 3);
    TPoint scroll = WalkOffset(Figure());
    EXPECT_EQ(Host().Pointer, (TPoint{box.X + 30 - scroll.X, box.Y + 14 - scroll.Y}));
  }
  EXPECT_GT(followed, 4);
}

}  // namespace
