// Stage editing: heights, painting, adding and removing objects, storing.
#include "TestStages.h"

#include "game/core/Editing.h"

namespace {

class EditingTest : public GameTest {
 protected:
  void SetUp() override { Game().Options.EditMode = 1; }
};

TEST_F(EditingTest, RaiseAndLowerStayWithinZeroToNine) {
  SetStage({"@"});
  Play();
  for (int i = 0; i < 12; ++i) RaiseCell(Game(), 3, 3);
  EXPECT_EQ(Map().GetCell(HeightLayer, 3, 3), 9);
  for (int i = 0; i < 12; ++i) LowerCell(Game(), 3, 3);
  EXPECT_EQ(Map().GetCell(HeightLayer, 3, 3), 0);
  TBoard before = Map().Board;
  RaiseCell(Game(), -1, 3);
  LowerCell(Game(), 17, 3);
  PaintCell(Game(), 3, 17);
  ToggleObject(Game(), -1, -1);
  EXPECT_EQ(std::memcmp(&before, &Map().Board, sizeof before), 0);
  EXPECT_EQ(Game().ObjectCount, 1);
}

TEST_F(EditingTest, RaisingMakesWallsAndTheFigureStepsDownFromItsRaisedCell) {
  SetStage({"@.."});
  Play();
  RaiseCell(Game(), 1, 0);
  EXPECT_FALSE(Map().FigureCanEnter(0, 0, 1, 0));
  RaiseCell(Game(), 0, 0);
  RaiseCell(Game(), 0, 0);
  EXPECT_TRUE(Map().FigureCanEnter(0, 0, 1, 0));
}

TEST_F(EditingTest, PaintingWaterUnderABlockLeavesItStanding) {
  SetStage({"@.o"});
  Play();
  session.System().Brush = fkWater;
  PaintCell(Game(), 2, 0);
  EXPECT_EQ(Map().GetCell(FloorLayer, 2, 0), fkWater);
  ASSERT_NE(Block(2), nullptr);
  Frames(3);
  EXPECT_NE(Block(2), nullptr);
}

TEST_F(EditingTest, RemovingALowerNumberGivesItTheHighestsCell) {
  SetStage({"@o.o.o"});  // blocks 2, 3, 4 on (1,0), (3,0), (5,0)
  Play();
  ToggleObject(Game(), 1, 0);
  EXPECT_EQ(Game().ObjectCount, 3);
  EXPECT_EQ(Map().GetCell(ObjectLayer, 1, 0), 0);
  EXPECT_EQ(At(2), (TPoint{5, 0}));
  EXPECT_EQ(Block(4), nullptr);
  EXPECT_EQ(Map().GetCell(ObjectLayer, 5, 0), 2);
}

TEST_F(EditingTest, RemovingTheHighestEmptiesItsCellAlsoAfterStoringAndLoading) {
  SetStage({"@o.o.o"});
  Play();
  ToggleObject(Game(), 5, 0);
  EXPECT_EQ(Game().ObjectCount, 3);
  Map().StoreStage(1);
  Map().NextStage = 1;
  Map().LoadStage();
  EXPECT_EQ(Map().GetCell(ObjectLayer, 5, 0), 0);
  EXPECT_EQ(Game().ObjectCount, 3);
}

TEST_F(EditingTest, RemovingTheFigureMovesItToTheHighestBlocksCell) {
  SetStage({"@o.o"});
  Play();
  ToggleObject(Game(), 0, 0);
  EXPECT_EQ(At(1), (TPoint{3, 0}));
  EXPECT_EQ(Block(3), nullptr);
  EXPECT_EQ(Game().ObjectCount, 2);
}

TEST_F(EditingTest, TheFigureAloneIsNeverRemoved) {
  SetStage({"@"});
  Play();
  ToggleObject(Game(), 0, 0);
  ASSERT_NE(session.Figure(), nullptr);
  EXPECT_EQ(Map().GetCell(ObjectLayer, 0, 0), 1);
  EXPECT_EQ(Game().ObjectCount, 1);
  Frames(2);
}

TEST_F(EditingTest, AddingStopsAtFiftyNumbers) {
  SetStage({"@"});
  Play();
  for (int i = 0; i < 60; ++i) ToggleObject(Game(), i % 17, 1 + i / 17);
  EXPECT_EQ(Game().ObjectCount, 50);
  EXPECT_EQ(Map().GetCell(ObjectLayer, 48 % 17, 1 + 48 / 17), 50);
  EXPECT_EQ(Map().GetCell(ObjectLayer, 49 % 17, 1 + 49 / 17), 0);
}

TEST_F(EditingTest, AReservedCellIsLeftAlone) {
  SetStage({"@o....#"});
  Play();
  Figure().Facing = 3;
  Host().Press(vk::Space);
  Frames(1);
  ASSERT_EQ(Map().GetCell(ObjectLayer, 2, 0), 102);
  ToggleObject(Game(), 2, 0);
  EXPECT_EQ(Map().GetCell(ObjectLayer, 2, 0), 102);
  EXPECT_EQ(Game().ObjectCount, 2);
  Frames(20);
  EXPECT_EQ(At(2), (TPoint{5, 0}));
}

// An object removed or renumbered in the middle of a move stops there: its reserved cell is
// given back, and the object taking the removed one's number rests on the cell it takes.
TEST_F(EditingTest, RemovingASlidingBlockOrTheOneTakingItsNumberEndsTheMove) {
  struct TCase {
    const char* Name;
    int Pushed;    // the block set sliding toward column + 1
    TPoint Cell;   // the cell whose object is then removed
    TPoint Freed;  // the pushed block's reserved cell
  };
  const TCase cases[] = {
      {"the removed block slides", 2, {1, 0}, {2, 0}},
      {"the highest block slides", 3, {1, 0}, {5, 0}},
      {"the figure goes, a sliding highest block takes its number", 3, {0, 0}, {5, 0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    session.Reset();
    Game().Options.EditMode = 1;
    SetStage({"@o..o......"});  // blocks 2 on (1, 0) and 3 on (4, 0)
    Play();
    Block(c.Pushed)->TryMove(1, 0);
    ASSERT_EQ(Map().GetCell(ObjectLayer, c.Freed.X, c.Freed.Y), c.Pushed + ReservedBase);
    ToggleObject(Game(), c.Cell.X, c.Cell.Y);
    ASSERT_EQ(Game().ObjectCount, 2);
    int kept = Map().Board.Object[CellIndex(4, 0)];
    ASSERT_TRUE(kept == 1 || kept == 2);
    EXPECT_EQ(Map().GetCell(ObjectLayer, c.Freed.X, c.Freed.Y), 0);
    EXPECT_FALSE(session.Object(kept)->Moving);
    Frames(20);
    EXPECT_EQ(At(kept), (TPoint{4, 0})) << "the object taking the number stays where it was put";
    // The other object left stands where it stood: the figure on (0, 0), or block 2 on (1, 0).
    TPoint other = kept == 2 ? TPoint{0, 0} : TPoint{1, 0};
    for (int col = 0; col < BoardSize; ++col) {
      int expected = col == 4 ? kept : col == other.X ? 3 - kept : 0;
      EXPECT_EQ(Map().GetCell(ObjectLayer, col, 0), expected) << col;
    }
  }
}

TEST_F(EditingTest, RemovingAfterTheHighestBlockLeftTheBoardUsesALiveOne) {
  SetStage({"@o.o.o..T"});  // block 4 on (5, 0) will be pushed into the toilet
  Play();
  Map().SetCell(ObjectLayer, 4, 0, 0);
  session.System().Character(1)->Col = 4;  // stand the figure beside block 4
  PutOnMap(*session.Figure());
  Map().SetCell(ObjectLayer, 0, 0, 0);
  Figure().Facing = 3;
  Host().Press(vk::Space);
  Frames(10);
  ASSERT_EQ(Block(4), nullptr);
  ToggleObject(Game(), 1, 0);  // remove block 2
  EXPECT_EQ(Game().ObjectCount, 2);
  EXPECT_EQ(At(2), (TPoint{3, 0}));
  EXPECT_EQ(Block(3), nullptr);
  // New blocks take fresh numbers and no old number on the toilet names them.
  ToggleObject(Game(), 10, 10);
  ToggleObject(Game(), 11, 10);
  EXPECT_EQ(At(4), (TPoint{11, 10}));
  EXPECT_EQ(Map().GetCell(ObjectLayer, 8, 0), 0);
}

TEST_F(EditingTest, StoringAfterAToiletTookABlockKeepsItsNumberThere) {
  SetStage({"@o.T"});
  Play();
  Figure().Facing = 3;
  Host().Press(vk::Space);
  Frames(10);
  ASSERT_EQ(Block(2), nullptr);
  Map().StoreStage(1);
  Map().NextStage = 1;
  Map().LoadStage();
  EXPECT_EQ(At(2), (TPoint{3, 0}));
}

}  // namespace
