// The stage map: cell queries, step tests, loading stages, the random board, turning.
#include "TestStages.h"

namespace {

// Loads small text stages into the map and checks how cells are read and written, which steps are
// allowed, how stages load and are stored, and how the board turns. Play loads the board from
// Stages, so a test that needs special stored values edits Stages before it; later SetCell calls
// change the board alone. Cells are given as column, then row, on a 17 by 17 board. In the object
// layer 0 is empty, 1 is the figure, higher numbers are blocks, and 100 + n reserves a cell for
// moving object n.
class MapTest : public GameTest {};

// A tile code is the floor kind * 4, plus 1 if the cell at row - 1 is lower, plus 2 if the height
// at column + 1 differs. The 2 is thus set on both sides of a column edge, as (2, 1) and (3, 1)
// show.
TEST_F(MapTest, TileCodeCarriesEdgeBitsTowardRowMinusOneAndColumnPlusOne) {
  SetStage({
      "..............",
      "...1...........1",
      "................",
  });
  Play();
  // (3, 1) is raised; (3, 0) above it is lower; (4, 1) to its right is lower.
  EXPECT_EQ(Map().GetCell(TileLayer, 3, 1), fkGround * 4 + 1 + 2);
  // (15, 1) is raised; its right neighbour (16, 1) is lower, its upper one too.
  EXPECT_EQ(Map().GetCell(TileLayer, 15, 1), fkGround * 4 + 3);
  // (16, 1): upper neighbour same height, right neighbour off the board.
  Map().SetCell(HeightLayer, 16, 1, 1);
  // Height 0 at (16, 0) against 1 at (16, 1) gives the 1. Column 17 does not exist, so no 2 is
  // added.
  Map().SetCell(HeightLayer, 16, 0, 0);
  EXPECT_EQ(Map().GetCell(TileLayer, 16, 1), fkGround * 4 + 1);
  // (2, 1) is lower than its right neighbour (3, 1).
  EXPECT_EQ(Map().GetCell(TileLayer, 2, 1), fkGround * 4 + 2);
  // Row 0 has no upper neighbour.
  Map().SetCell(HeightLayer, 5, 0, 1);
  // Raising (6, 0) as well removes the column edge, which would otherwise add 2 to the code of (5,
  // 0).
  Map().SetCell(HeightLayer, 6, 0, 1);
  EXPECT_EQ(Map().GetCell(TileLayer, 5, 0), fkGround * 4);
}

TEST_F(MapTest, OffTheBoardReadsAsWaterWithoutEdgesAndWritesAreDropped) {
  SetStage({"@"});
  Play();
  // 16 is floor kind 4 * 4 with both edge bits clear.
  EXPECT_EQ(Map().GetCell(TileLayer, -1, 5), 16);
  EXPECT_EQ(Map().GetCell(HeightLayer, 17, 0), 0);
  EXPECT_EQ(Map().GetCell(ObjectLayer, 0, -1), 0);
  TBoard before = Map().Board;
  Map().SetCell(FloorLayer, 17, 3, 7);
  // This cell is on the board, but the tile layer is worked out from floor and height when read,
  // so there is nothing to write to.
  Map().SetCell(TileLayer, 3, 3, 7);
  Map().SetCell(HeightLayer, 3, -1, 7);
  EXPECT_EQ(std::memcmp(&before, &Map().Board, sizeof before), 0);
}

TEST_F(MapTest, ObjectLayerReadsOnlyLiveObjectsAndTheirReservations) {
  SetStage({"@o"});
  Play();
  EXPECT_EQ(Map().GetCell(ObjectLayer, 0, 0), 1);
  EXPECT_EQ(Map().GetCell(ObjectLayer, 1, 0), 2);
  Map().SetCell(ObjectLayer, 5, 5, 102);
  EXPECT_EQ(Map().GetCell(ObjectLayer, 5, 5), 102);
  // The number is checked against the living objects on reading: 103 - 100 = 3 has no object, so
  // the cell reads as empty. Otherwise a stale reservation would block the cell.
  Map().SetCell(ObjectLayer, 5, 6, 103);  // no object 3
  EXPECT_EQ(Map().GetCell(ObjectLayer, 5, 6), 0);
  session.System().DestroyObject(2);
  EXPECT_EQ(Map().GetCell(ObjectLayer, 1, 0), 0);
  EXPECT_EQ(Map().GetCell(ObjectLayer, 5, 5), 0);
}

// One step from (4, 5) to (5, 5): floor and toHeight describe the target, fromHeight the start,
// and the two flags are the expected answers for the figure and for a block.
struct StepCase {
  const char* name;
  std::uint8_t floor;
  std::uint8_t toHeight;
  std::uint8_t fromHeight;
  bool figure;
  bool block;
};

// The floor kind can stop the figure, but stops no block in this table. Height treats both alike:
// one level up is refused, while a drop of even four levels is allowed.
TEST_F(MapTest, StepTestsByFloorKindAndHeight) {
  const StepCase cases[] = {
      {"grass", fkGrass, 0, 0, true, true},
      {"planks", fkPlanks, 0, 0, true, true},
      {"cobbles", fkCobbles, 0, 0, true, true},
      {"ground", fkGround, 0, 0, true, true},
      {"water", fkWater, 0, 0, false, true},
      {"filled water", fkFilledWater, 0, 0, true, true},
      {"marked floor", fkMarked, 0, 0, false, true},
      {"pile", fkPile, 0, 0, false, true},
      {"toilet", fkToilet, 0, 0, true, true},
      {"step up", fkGround, 1, 0, false, false},
      {"step down", fkGround, 0, 1, true, true},
      {"several levels down", fkGround, 0, 4, true, true},
      {"same raised level", fkGround, 2, 2, true, true},
  };
  SetStage({"@"});
  Play();
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The same two cells serve all cases, so each round must set the floor and both heights.
    Map().SetCell(FloorLayer, 5, 5, c.floor);
    Map().SetCell(HeightLayer, 5, 5, c.toHeight);
    Map().SetCell(HeightLayer, 4, 5, c.fromHeight);
    EXPECT_EQ(Map().FigureCanEnter(4, 5, 5, 5), c.figure);
    EXPECT_EQ(Map().BlockCanEnter(4, 5, 5, 5), c.block);
  }
}

TEST_F(MapTest, OccupiedReservedAndOffBoardCellsFailBothStepTests) {
  SetStage({"@o"});
  Play();
  EXPECT_FALSE(Map().FigureCanEnter(0, 0, 1, 0));
  EXPECT_FALSE(Map().BlockCanEnter(0, 0, 1, 0));
  Map().SetCell(ObjectLayer, 0, 1, 102);
  EXPECT_FALSE(Map().FigureCanEnter(0, 0, 0, 1));
  EXPECT_FALSE(Map().BlockCanEnter(0, 0, 0, 1));
  // Off the board a read gives water at height 0 with no object, which a block could enter. The
  // step tests therefore need the board's limits as well as the cell values.
  EXPECT_FALSE(Map().FigureCanEnter(0, 0, -1, 0));
  EXPECT_FALSE(Map().BlockCanEnter(0, 0, 0, -1));
}

TEST_F(MapTest, StartLevelOutOfRangeMeansUserSetStageOne) {
  SetStage({"@"}, 1);
  SetStage({".@"}, 2);
  Play(2);
  Map().StartLevel(7, 20);
  EXPECT_EQ(Map().Level, 0u);
  EXPECT_EQ(Map().NextStage, 2);
  // The figure at (0, 0) tells stage 1 from stage 2, where it starts at (1, 0).
  EXPECT_EQ(At(1), (TPoint{0, 0}));
}

TEST_F(MapTest, LoadingBeyondStageFifteenInPlayFinishesTheSetAndKeepsTheBoard) {
  SetStage({"@o"}, 15);
  Play(15);
  Map().StoreStage(14);  // any change to tell boards apart
  // The pile is put on the board but not into stage 15, so a reload would wipe it out. That makes
  // it the sign of whether loading took place.
  Map().SetCell(FloorLayer, 9, 9, fkPile);
  Map().LoadStage();
  EXPECT_TRUE(Map().SetFinished);
  EXPECT_EQ(Map().GetCell(FloorLayer, 9, 9), fkPile);
  // The number stays at 16, so the set still counts as finished on a further load.
  EXPECT_EQ(Map().NextStage, 16);
}

TEST_F(MapTest, LoadingBeyondStageFifteenInEditModeLoadsStageFifteen) {
  SetStage({"@o"}, 15);
  Game().Options.EditMode = 1;
  Play(15);
  Map().SetCell(FloorLayer, 9, 9, fkPile);
  Map().LoadStage();
  EXPECT_FALSE(Map().SetFinished);
  EXPECT_EQ(Map().GetCell(FloorLayer, 9, 9), fkGround);
  // Stage 15 was loaded in place of 16, and the number after it is 16 again.
  EXPECT_EQ(Map().NextStage, 16);
}

TEST_F(MapTest, LoadStageCreatesObjectsFromTheStoredLayerAndCountsThem) {
  SetStage({
      "o..@",
      "...o.o",
  });
  Play();
  EXPECT_EQ(Game().ObjectCount, 4);
  // The figure is number 1 wherever it stands; the blocks count from 2 in reading order, row by
  // row.
  EXPECT_EQ(At(1), (TPoint{3, 0}));
  EXPECT_EQ(At(2), (TPoint{0, 0}));
  EXPECT_EQ(At(3), (TPoint{3, 1}));
  EXPECT_EQ(At(4), (TPoint{5, 1}));
  EXPECT_EQ(Map().NextStage, 2);
  EXPECT_FALSE(Map().Cleared);
}

TEST_F(MapTest, StoredNumbersAboveFiftyAreDroppedFromTheBoard) {
  TStageRecord stage = StageFromText({"@o"});
  stage.Object[CellIndex(5, 5)] = 102;  // a reservation stored in the middle of a move
  // 50 is the highest number kept, so 51 tests the limit itself.
  stage.Object[CellIndex(6, 5)] = 51;
  stage.Object[CellIndex(7, 5)] = 255;
  Map().Stages[1] = stage;
  Play();
  EXPECT_EQ(Game().ObjectCount, 2);
  // The board array is read directly because GetCell would hide a number without a living object,
  // even if it were still stored.
  for (int col : {5, 6, 7}) EXPECT_EQ(Map().Board.Object[CellIndex(col, 5)], 0);
  EXPECT_TRUE(Map().FigureCanEnter(0, 0, 0, 1));
}

TEST_F(MapTest, ADuplicatedNumberKeepsTheLaterCellOnly) {
  TStageRecord stage = StageFromText({"@"});
  stage.Object[CellIndex(2, 2)] = 5;
  stage.Object[CellIndex(4, 4)] = 5;
  Map().Stages[1] = stage;
  Play();
  EXPECT_EQ(At(5), (TPoint{4, 4}));
  // Object 5 is alive, so a 5 left at (2, 2) would read as a second block and bar the way. The
  // earlier cell has to be emptied.
  EXPECT_EQ(Map().GetCell(ObjectLayer, 2, 2), 0);
  EXPECT_EQ(Map().GetCell(ObjectLayer, 4, 4), 5);
}

TEST_F(MapTest, AStageWithoutFigureGetsItOnTheCentreOrTheNearestFreeCell) {
  SetStage({"o"});
  Play();
  EXPECT_EQ(At(1), (TPoint{8, 8}));
  EXPECT_EQ(Map().GetCell(ObjectLayer, 8, 8), 1);

  TStageRecord stage = StageFromText({});
  stage.Object[CellIndex(8, 8)] = 2;
  Map().Stages[2] = stage;
  Map().NextStage = 2;
  Map().LoadStage();
  EXPECT_EQ(At(2), (TPoint{8, 8}));
  EXPECT_EQ(Map().GetCell(ObjectLayer, 8, 8), 2);  // the block keeps its cell
  // Four cells are one step from the centre; (8, 7) comes first because row 7 is searched before
  // rows 8 and 9.
  EXPECT_EQ(At(1), (TPoint{8, 7}));                // nearest free cell, row-major first
}

TEST_F(MapTest, AMissingLevelFileGivesARandomBoardWithTheFigureAlone) {
  SetProgramDirectory(::testing::TempDir() + "no-such-dir");
  Game().SelectedLevel = 3;
  Game().SelectedStage = 4;
  session.Start();
  SetProgramDirectory("");
  EXPECT_EQ(Map().Level, 3u);
  EXPECT_EQ(Game().ObjectCount, 1);
  EXPECT_EQ(At(1), (TPoint{8, 8}));
  // StartLevel's choice of stage 4 stands, so a later load would still ask for that stage.
  EXPECT_EQ(Map().NextStage, 4);  // not advanced: no stage was loaded
  int raised = 0;
  for (int i = 0; i < CellCount; ++i) {
    EXPECT_LE(Map().Board.Floor[i], fkGround);
    EXPECT_LE(Map().Board.Height[i], 4);
    raised += Map().Board.Height[i] != 0;
    if (i != CellIndex(8, 8)) {
      EXPECT_EQ(Map().Board.Object[i], 0);
    }
  }
  // The board has 17 * 17 = 289 cells, so fewer than 40 raised ones leave it mostly flat.
  EXPECT_LT(raised, 40);
}

TEST_F(MapTest, TheRandomBoardFollowsItsSeed) {
  SetStage({"@"});
  Play();
  Map().FillRandomBoard(1234);
  TBoard first = Map().Board;
  // This call starts from the random board, the first one from a loaded stage. Equal results show
  // that nothing of the old board gets into the new one.
  Map().FillRandomBoard(1234);
  EXPECT_EQ(std::memcmp(&first, &Map().Board, sizeof first), 0);
  Map().FillRandomBoard(99);
  EXPECT_NE(std::memcmp(&first, &Map().Board, sizeof first), 0);
}

TEST_F(MapTest, StoreStageCopiesTheBoardRawAndKeepsTheMaker) {
  Map().Stages[3] = StageFromText({"@"}, "maker");
  SetStage({"@o"});
  Play();
  Map().SetCell(FloorLayer, 3, 3, fkToilet);
  Map().StoreStage(3);
  // Stages are numbered 1 to 15; 0 and 16 are tried to see that stage 3 comes through unchanged.
  Map().StoreStage(0);
  Map().StoreStage(16);
  EXPECT_EQ(MakerString(Map().Stages[3]), "maker");
  EXPECT_EQ(Map().Stages[3].Floor[CellIndex(3, 3)], fkToilet);
  EXPECT_EQ(Map().Stages[3].Object[CellIndex(1, 0)], 2);
}

TEST_F(MapTest, OneTurnMovesCellsObjectsAndTheFacing) {
  SetStage({
      "...............",
      "...............",
      "...............",
      "...............",
      "...............",
      "...@.o.........",
  });
  Map().Stages[1].Floor[CellIndex(0, 16)] = fkToilet;  // (0, 16) -> (0, 0)
  Map().Stages[1].Height[CellIndex(16, 0)] = 3;        // (16, 0) -> (16, 16)
  Play();
  Figure().Facing = 0;  // toward column - 1
  // A turn takes (column, row) to (16 - row, column), so the figure goes from (3, 5) to (11, 3).
  // Directions follow the same rule: column - 1 becomes row - 1.
  Map().TurnBoard();
  EXPECT_EQ(At(1), (TPoint{11, 3}));
  EXPECT_EQ(At(2), (TPoint{11, 5}));
  EXPECT_EQ(Figure().Facing, 2);  // toward row - 1
  EXPECT_EQ(Map().GetCell(ObjectLayer, 11, 3), 1);
  EXPECT_EQ(Map().GetCell(ObjectLayer, 11, 5), 2);
  EXPECT_EQ(Map().GetCell(ObjectLayer, 3, 5), 0);
  EXPECT_EQ(Map().GetCell(FloorLayer, 0, 0), fkToilet);
  EXPECT_EQ(Map().GetCell(HeightLayer, 16, 16), 3);
}

TEST_F(MapTest, FourTurnsRestoreEverything) {
  SetStage({
      "~~#..P",
      "x.o@.1",
      "T..2.o",
  });
  Play();
  // A turn takes facing 0 to 2, 2 to 3, 3 to 1 and 1 to 0. It is no simple count upward, so each
  // start value is tried.
  for (std::uint8_t facing = 0; facing < 4; ++facing) {
    Figure().Facing = facing;
    TBoard before = Map().Board;
    TPoint figure = At(1), block = At(2), other = At(3);
    for (int i = 0; i < 4; ++i) Map().TurnBoard();
    EXPECT_EQ(std::memcmp(&before, &Map().Board, sizeof before), 0);
    EXPECT_EQ(At(1), figure);
    EXPECT_EQ(At(2), block);
    EXPECT_EQ(At(3), other);
    EXPECT_EQ(Figure().Facing, facing);
  }
}

TEST_F(MapTest, ASlideRunningWhileTheBoardTurnsGoesOnInTheTurnedDirection) {
  SetStage({"@o....#"});  // figure (0,0) faces column + 1; block slides to (5,0)
  Play();
  Figure().Facing = 3;
  Host().Press(vk::Space);
  Frames(2);  // the block is on its way from (1,0) toward (2,0)
  ASSERT_TRUE(Block(2)->Moving);
  Map().TurnBoard();
  // Turned: the block slides toward row + 1 from (16, 1) and the wall is at (16, 6).
  EXPECT_EQ(Block(2)->MoveCol, 0);
  EXPECT_EQ(Block(2)->MoveRow, 1);
  // The reservation must turn with the block. Left behind, it would bar an unrelated cell and
  // leave the block's real target open to others.
  EXPECT_EQ(Map().GetCell(ObjectLayer, Block(2)->Col, Block(2)->Row + 1), 102);
  Frames(20);
  EXPECT_EQ(At(2), (TPoint{16, 5}));
  EXPECT_FALSE(Block(2)->Moving);
}

}  // namespace
