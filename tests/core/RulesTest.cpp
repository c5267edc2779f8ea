// The move and push rules, frame by frame through the game driver.
#include "TestStages.h"

namespace {

class RulesTest : public GameTest {
 protected:
  // Faces the figure in a direction (0..3) and pushes once.
  void Push(std::uint8_t facing) {
    Figure().Facing = facing;
    Host().Press(vk::Space);
  }
  // Runs one frame, then more until nothing moves (at most n).
  void Settle(int n = 200) {
    Frames(1);
    for (int i = 0; i < n && session.AnyMoving(); ++i) Frames(1);
  }
};

// Facings: 0 column - 1, 1 row + 1, 2 row - 1, 3 column + 1.
constexpr std::uint8_t TowardColPlus = 3;

struct SlideCase {
  const char* name;
  std::string_view row;  // the figure at column 0 pushes the block at column 1 toward column + 1
  int stopCol;           // where the block rests, or -1 when it left the board
  bool cleared;
  std::uint8_t floorAfterAtStop;
  std::uint8_t startHeight = 0;  // of the figure's and the block's cells
};

TEST_F(RulesTest, APushedBlockSlidesUntilSomethingStopsIt) {
  const SlideCase cases[] = {
      {"a wall right in front", "@o#", 1, false, fkGround},
      {"a wall further on", "@o...#", 4, false, fkGround},
      {"another block", "@o...o", 4, false, fkGround},
      {"the board's edge", "@o", 16, false, fkGround},
      {"across marked floor and down two steps", "@o1xx.#", 5, false, fkGround, 2},
      {"down a step and up against a higher cell", "@o1..2", 4, false, fkGround, 2},
      {"water right in front sinks it", "@o~", -1, false, fkFilledWater},
      {"water further on sinks it", "@o..~..", -1, false, fkFilledWater},
      {"a toilet takes it", "@o..T..", -1, false, fkToilet},
      {"a pile stops it and clears the stage", "@o..P..", 4, true, fkPile},
      {"filled water and planks are crossed", "@o_-=,.#", 6, false, fkGround},
  };
  for (const SlideCase& c : cases) {
    SCOPED_TRACE(c.name);
    session.Reset();
    SetStage({c.row});
    Map().Stages[1].Height[CellIndex(0, 0)] = c.startHeight;
    Map().Stages[1].Height[CellIndex(1, 0)] = c.startHeight;
    Play();
    Push(TowardColPlus);
    for (int i = 0; i < 60 && Map().NextStage == 2; ++i) Frames(1);
    bool cleared = Map().NextStage != 2;
    EXPECT_EQ(cleared, c.cleared);
    if (cleared) continue;
    Settle();
    EXPECT_EQ(At(1), (TPoint{0, 0})) << "the figure never moves when it pushes";
    if (c.stopCol < 0) {
      EXPECT_EQ(Block(2), nullptr);
    } else {
      ASSERT_NE(Block(2), nullptr);
      EXPECT_EQ(At(2), (TPoint{c.stopCol, 0}));
      EXPECT_EQ(Map().GetCell(ObjectLayer, c.stopCol, 0), 2);
    }
    int where = static_cast<int>(c.row.find_first_of("~T"));
    if (where > 0) {
      EXPECT_EQ(Map().GetCell(FloorLayer, where, 0), c.floorAfterAtStop);
    }
  }
}

TEST_F(RulesTest, ABlockOnAPileClearsTheStageWhereverTheFigureIs) {
  SetStage({"@o.P"});
  SetStage({"@"}, 2);
  Play();
  Push(TowardColPlus);
  Frames(10);
  EXPECT_EQ(Map().NextStage, 3);
  EXPECT_EQ(session.System().GameState, gsClearingZoom);
}

TEST_F(RulesTest, TheFigureWalksOverFilledWaterAfterABlockSank) {
  SetStage({"@o~."});
  Play();
  Push(TowardColPlus);
  Settle();
  EXPECT_EQ(Block(2), nullptr);
  EXPECT_EQ(Map().GetCell(FloorLayer, 2, 0), fkFilledWater);
  EXPECT_EQ(Map().GetCell(ObjectLayer, 2, 0), 0);
  session.Host().Hold(vk::Up);
  Frames(9);
  session.Host().Release(vk::Up);
  Settle();
  EXPECT_EQ(At(1), (TPoint{3, 0}));
}

TEST_F(RulesTest, AToiletThatTookABlockCanBeEnteredAndClearsTheStage) {
  SetStage({"@o.T"});
  SetStage({"@"}, 2);
  Play();
  Push(TowardColPlus);
  Settle();
  EXPECT_EQ(Block(2), nullptr);
  EXPECT_EQ(Map().Board.Object[CellIndex(3, 0)], 2) << "the number stays on the toilet";
  EXPECT_EQ(Map().GetCell(ObjectLayer, 3, 0), 0);
  Host().Hold(vk::Up);
  for (int i = 0; i < 30 && Map().NextStage == 2; ++i) Frames(1);
  EXPECT_EQ(Map().NextStage, 3);
}

TEST_F(RulesTest, MoveAndSlideLastExactlyTheirTicks) {
  struct Case {
    int walkFrame;
    int figureFrames;  // frames until the figure stands on the next cell
    int blockFrames;   // frames from the push until the block enters the next cell
  };
  for (Case c : {Case{3, 3, 2}, Case{1, 1, 1}, Case{4, 4, 2}, Case{5, 5, 3}}) {
    SCOPED_TRACE(c.walkFrame);
    session.Reset();
    SetStage({"@...", "o", "."});
    Play();
    Game().WalkFrame = c.walkFrame;

    Tap(vk::Up);
    for (int f = 1; f < c.figureFrames; ++f) {
      EXPECT_EQ(At(1), (TPoint{0, 0})) << "frame " << f;
      EXPECT_TRUE(Figure().Moving);
      Frames(1);
    }
    EXPECT_EQ(At(1), (TPoint{1, 0}));
    EXPECT_FALSE(Figure().Moving);

    // Walk back and push the block below toward row + 1.
    Tap(vk::Down);
    Frames(c.figureFrames);
    ASSERT_EQ(At(1), (TPoint{0, 0}));
    Push(1);
    for (int f = 1; f < c.blockFrames; ++f) {
      Frames(1);
      EXPECT_EQ(At(2), (TPoint{0, 1})) << "frame " << f;
    }
    Frames(1);
    EXPECT_EQ(At(2), (TPoint{0, 2}));
  }
}

TEST_F(RulesTest, ASlideTakesTwoTicksPerCellAtWalkFrameThree) {
  SetStage({"@o....#"});
  Play();
  Push(TowardColPlus);
  std::vector<int> cols;
  for (int f = 0; f < 10; ++f) {
    Frames(1);
    cols.push_back(At(2).X);
  }
  EXPECT_EQ(cols, (std::vector<int>{1, 2, 2, 3, 3, 4, 4, 5, 5, 5}));
}

TEST_F(RulesTest, WhileABlockMovesBothItsCellsBlockFigureAndBlocks) {
  SetStage({
      "@o...#",
      ".....",
  });
  Play();
  Push(TowardColPlus);
  Frames(1);
  ASSERT_TRUE(Block(2)->Moving);
  EXPECT_EQ(Map().GetCell(ObjectLayer, 1, 0), 2);
  EXPECT_EQ(Map().GetCell(ObjectLayer, 2, 0), 102);
  EXPECT_FALSE(Map().FigureCanEnter(1, 1, 1, 0));
  EXPECT_FALSE(Map().FigureCanEnter(2, 1, 2, 0));
  EXPECT_FALSE(Map().BlockCanEnter(2, 1, 2, 0));
}

TEST_F(RulesTest, PushingAMovingBlockDoesNothing) {
  SetStage({"@o....#"});
  Play();
  Push(TowardColPlus);
  Frames(1);
  Block(2)->TryMove(0, 1);
  EXPECT_EQ(Block(2)->MoveCol, 1);
  EXPECT_EQ(Block(2)->MoveRow, 0);
  Settle();
  EXPECT_EQ(At(2), (TPoint{5, 0}));
}

struct AsideCase {
  const char* name;
  std::vector<std::string_view> rows;
  int key;
  TPoint expected;
  std::uint8_t facing;
};

TEST_F(RulesTest, TheFigureStepsAsideAlongAWallOrAPileOrOnlyTurns) {
  const AsideCase cases[] = {
      // Asked (+1, 0): first side (0, +1) with (+1, +1), then (0, -1) with (+1, -1).
      {"first side", {".....", "..@#.", ".....", "....."}, vk::Up, {2, 2}, 1},
      {"second side when the first is walled", {".....", "..@#.", "...#.", "....."}, vk::Up, {2, 0}, 2},
      {"first side blocked beside", {".....", "..@#.", "..#..", "....."}, vk::Up, {2, 0}, 2},
      {"both sides closed: only turns", {"...#.", "..@#.", "...#.", "....."}, vk::Up, {2, 1}, 3},
      {"along a pile", {".....", "..@P.", ".....", "....."}, vk::Up, {2, 2}, 1},
      {"water: only turns", {".....", "..@~.", ".....", "....."}, vk::Up, {2, 1}, 3},
      {"marked floor: only turns", {".....", "..@x.", ".....", "....."}, vk::Up, {2, 1}, 3},
      {"a block: only turns", {".....", "..@o.", ".....", "....."}, vk::Up, {2, 1}, 3},
      // Asked (0, +1): first side (-1, 0) with (-1, +1).
      {"toward row + 1", {".....", "..@..", "..#..", "....."}, vk::Right, {1, 1}, 0},
      // Asked (0, -1): first side (+1, 0) with (+1, -1).
      {"toward row - 1", {"..#..", "..@..", ".....", "....."}, vk::Left, {3, 1}, 3},
      // Asked (-1, 0): first side (0, -1) with (-1, -1).
      {"toward column - 1", {".....", ".#@..", ".....", "....."}, vk::Down, {2, 0}, 2},
      {"off the board: nothing at all", {"@...."}, vk::Down, {0, 0}, 1},
  };
  for (const AsideCase& c : cases) {
    SCOPED_TRACE(c.name);
    session.Reset();
    SetStage(c.rows);
    Play();
    Figure().Facing = 1;
    Tap(c.key);
    Frames(5);
    EXPECT_EQ(At(1), c.expected);
    EXPECT_EQ(Figure().Facing, c.facing);
  }
}

TEST_F(RulesTest, TheWalkAnimationCyclesAndStaysOnItsLastPicture) {
  SetStage({"@................"});
  Play();
  std::vector<int> frames;
  Host().Hold(vk::Up);
  for (int f = 0; f < 7; ++f) {
    Frames(1);
    frames.push_back(Figure().AnimFrame);
  }
  Host().Release(vk::Up);
  Frames(10);
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 0, 1, 2, 0, 1}));
  int last = Figure().AnimFrame;
  EXPECT_FALSE(Figure().Moving);
  Frames(5);
  EXPECT_EQ(Figure().AnimFrame, last);
}

TEST(FacingTest, FaceTowardLaterTestsWinAndFacingDeltaRoundTrips) {
  TPerson person(1);
  person.Facing = 1;
  person.FaceToward(0, 0);
  EXPECT_EQ(person.Facing, 1);
  person.FaceToward(1, -1);
  EXPECT_EQ(person.Facing, 3);
  person.FaceToward(-1, 1);
  EXPECT_EQ(person.Facing, 0);
  for (std::uint8_t f = 0; f < 4; ++f) {
    person.Facing = f;
    TPoint d = person.FacingDelta();
    person.Facing = static_cast<std::uint8_t>((f + 1) % 4);
    person.FaceToward(d.X, d.Y);
    EXPECT_EQ(person.Facing, f);
  }
}

TEST(FacingTest, FaceCountZeroOrOneChangesThePictureEveryTick) {
  for (int faceCount : {0, 1}) {
    TGame game;
    game.FaceCount = faceCount;
    TPerson person(1);
    person.Game = &game;
    person.Moving = 0;
    for (int tick = 1; tick <= 4; ++tick) {
      person.Animate();
      EXPECT_EQ(person.AnimFrame, tick % 3);
    }
  }
  TGame game;
  game.FaceCount = 2;
  TPerson slow(1);
  slow.Game = &game;
  std::vector<int> frames;
  for (int tick = 0; tick < 6; ++tick) {
    slow.Animate();
    frames.push_back(slow.AnimFrame);
  }
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 1, 2, 2, 0}));
}

}  // namespace
