// Stage drawings: the characters, where the drawing lies, and what is refused.
#include "TestStages.h"

#include <stdexcept>

#include "game/core/StageDrawing.h"

namespace {

// Checks how text rows become a board and a stage record. ReadStageDrawing turns each character
// into a cell with floor, height and object, DrawingCharOf goes the other way, and StageRecordOf
// numbers the objects for a stage set. Cells are addressed by column first, then row, on a board
// of 17 by 17.
TEST(StageDrawingTest, EveryCharacterDrawsItsCellAndIsWrittenBackTheSame) {
  const std::vector<std::string_view> rows = {".,-=~_xPT#;@oO", "123456789"};
  TDrawnBoard board = ReadStageDrawing(rows);
  for (int row = 0; row < 2; ++row)
    for (std::size_t col = 0; col < rows[row].size(); ++col)
      EXPECT_EQ(DrawingCharOf(board[CellIndex(static_cast<int>(col), row)]), rows[row][col]) << col;
  EXPECT_EQ(board[CellIndex(9, 0)], (TDrawnCell{fkCobbles, 1, doNone})) << "a cobble wall";
  EXPECT_EQ(board[CellIndex(10, 0)], (TDrawnCell{fkGrass, 1, doNone})) << "a grass wall";
  EXPECT_EQ(board[CellIndex(13, 0)], (TDrawnCell{fkMarked, 0, doBlock}));
  // A cell that no character stands for is written as '?', which ReadStageDrawing itself refuses,
  // so such a board cannot be read back.
  EXPECT_EQ(DrawingCharOf(TDrawnCell{fkToilet, 2, doNone}), '?');
}

TEST(StageDrawingTest, TheDrawingLiesInTheCornerOnGroundOrInTheMiddleOfTheSea) {
  const std::vector<std::string_view> rows = {"@o", "T"};
  TDrawnBoard corner = ReadStageDrawing(rows);
  EXPECT_EQ(corner[CellIndex(0, 0)].Object, doFigure);
  EXPECT_EQ(corner[CellIndex(0, 1)].Floor, fkToilet);
  EXPECT_EQ(corner[CellIndex(1, 1)], TDrawnCell{}) << "a cell left out of a short row is ground";
  EXPECT_EQ(corner[CellIndex(16, 16)], TDrawnCell{});

  TDrawnBoard sea = ReadStageDrawing(rows, TStageDrawingOptions{.Sea = true});
  // Two of 17 columns leave 15; half of that, rounded down, puts the first drawn column at 7. The
  // rows work the same way.
  EXPECT_EQ(sea[CellIndex(7, 7)].Object, doFigure) << "two columns and two rows centred on 17";
  EXPECT_EQ(sea[CellIndex(8, 7)].Object, doBlock);
  EXPECT_EQ(sea[CellIndex(7, 8)].Floor, fkToilet);
  EXPECT_EQ(sea[CellIndex(8, 8)].Floor, fkWater) << "inside the drawing's box but not drawn";
  EXPECT_EQ(sea[CellIndex(0, 0)].Floor, fkWater);
}

TEST(StageDrawingTest, AnUnknownCharacterOrAnOversizedDrawingIsRefused) {
  try {
    ReadStageDrawing({"....", "..?."});
    FAIL() << "no error";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "unknown stage character '?' in row 2, column 3");
  }
  // One column too many, then one row too many; a full 17 by 17 drawing is the largest accepted.
  EXPECT_THROW(ReadStageDrawing({std::string(18, '.')}), std::invalid_argument);
  EXPECT_THROW(ReadStageDrawing(std::vector<std::string_view>(18, ".")), std::invalid_argument);
  EXPECT_NO_THROW(ReadStageDrawing(std::vector<std::string_view>(17, std::string_view("................."))));
}

TEST(StageDrawingTest, ARecordNumbersTheBlocksInRowOrder) {
  TStageRecord record = StageRecordOf(ReadStageDrawing({".o@", "o.O"}), "Kestrum");
  // Number 1 belongs to the figure wherever it stands, so the block before it in the row still
  // gets 2.
  EXPECT_EQ(record.Object[CellIndex(1, 0)], 2);
  EXPECT_EQ(record.Object[CellIndex(2, 0)], 1);
  EXPECT_EQ(record.Object[CellIndex(0, 1)], 3);
  EXPECT_EQ(record.Object[CellIndex(2, 1)], 4);
  EXPECT_EQ(record.Floor[CellIndex(2, 1)], fkMarked);
  EXPECT_EQ(MakerString(record), "Kestrum");
}

}  // namespace
