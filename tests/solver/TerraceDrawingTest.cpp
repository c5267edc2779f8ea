// The terrace sets' drawings: floor, heights and objects read together, written back the same,
// and every malformed row refused with its place named.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Terraces.h"

namespace {

using stagegen::RowsOfTerrace;
using stagegen::TerraceFromRows;

TEST(TerraceDrawingTest, ReadsFloorHeightsAndObjectsAndWritesThemBack) {
  const std::vector<std::string_view> rows = {"--,,=|11000|@o...", "-T,~P|10000|....."};
  TDrawnBoard board = TerraceFromRows(rows);
  int left = (BoardSize - 5) / 2, top = (BoardSize - 2) / 2;
  auto at = [&](int col, int row) { return board[static_cast<std::size_t>(CellIndex(left + col, top + row))]; };
  EXPECT_EQ(at(0, 0), (TDrawnCell{fkPlanks, 1, doFigure}));
  EXPECT_EQ(at(1, 0), (TDrawnCell{fkPlanks, 1, doBlock}));
  EXPECT_EQ(at(4, 0), (TDrawnCell{fkCobbles, 0, doNone}));
  EXPECT_EQ(at(1, 1), (TDrawnCell{fkToilet, 0, doNone}));
  EXPECT_EQ(at(-1, 0), (TDrawnCell{fkWater, 0, doNone})) << "the sea around the drawing";
  std::vector<std::string> back = RowsOfTerrace(board);
  EXPECT_EQ(back, (std::vector<std::string>{"--,,=|11000|@o...", "-T,~P|10000|....."}));
}

TEST(TerraceDrawingTest, RefusesMalformedRows) {
  const std::vector<std::string_view> bad[] = {
      {"--,,|1100"},       // no objects part
      {"--,,|110|...."},   // heights shorter than the floor
      {"--,,|1120|...."},  // a level above 1
      {"--,,|1100|..x."},  // an unknown object
      {"--?,|1100|...."},  // an unknown floor
  };
  for (const auto& rows : bad) {
    SCOPED_TRACE(std::string(rows[0]));
    EXPECT_THROW(TerraceFromRows(rows), std::invalid_argument);
  }
}

}  // namespace
