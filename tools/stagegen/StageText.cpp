// Old stages as text rows, their records and the rules' view of them.
//
// The old record written here: 311 bytes; byte 0 the maker name's length (0..21),
// bytes 1..21 the maker name in Johab ("!" alone for the default maker), bytes
// 22..310 one code per cell, row-major (row * 17 + column): 0 ground, 1 a block
// on ground, 2 a block on marked floor, 3 marked floor, 4 water, 5 pile,
// 6 toilet, 7 a cobble wall, 8 the figure on ground, 9 a grass wall.
#include "StageText.h"

#include <algorithm>
#include <stdexcept>

#include "textlib/WS2JH.h"

namespace stagegen {

namespace {
// The cell each old code stands for, in code order.
constexpr TDrawnCell CodeCells[] = {
    {fkGround, 0, doNone},   {fkGround, 0, doBlock}, {fkMarked, 0, doBlock}, {fkMarked, 0, doNone},
    {fkWater, 0, doNone},    {fkPile, 0, doNone},    {fkToilet, 0, doNone},  {fkCobbles, 1, doNone},
    {fkGround, 0, doFigure}, {fkGrass, 1, doNone},
};
constexpr std::size_t CodeCount = sizeof CodeCells / sizeof CodeCells[0];

// The cell of a code; a code above the last is a grass wall, as the game's loader reads it.
const TDrawnCell& CellOfCode(std::uint8_t code) {
  return CodeCells[code < CodeCount ? code : static_cast<std::size_t>(ocGrassWall)];
}

std::uint8_t CodeOfCell(const TDrawnCell& cell, int index) {
  for (std::size_t code = 0; code < CodeCount; ++code)
    if (CodeCells[code] == cell) return static_cast<std::uint8_t>(code);
  throw std::invalid_argument("the cell at row " + std::to_string(index / BoardSize + 1) + ", column " +
                              std::to_string(index % BoardSize + 1) + " ('" + DrawingCharOf(cell) +
                              "') has no code in an old stage");
}
}  // namespace

TOldStage StageFromRows(const std::vector<std::string_view>& rows) {
  TDrawnBoard board = ReadStageDrawing(rows, TStageDrawingOptions{.Sea = true});
  TOldStage stage;
  for (int i = 0; i < CellCount; ++i)
    stage.Cells[static_cast<std::size_t>(i)] = CodeOfCell(board[static_cast<std::size_t>(i)], i);
  return stage;
}

std::vector<std::string> RowsOfStage(const TOldStage& stage) {
  std::vector<std::string> rows;
  for (int row = 0; row < BoardSize; ++row) {
    std::string text;
    for (int col = 0; col < BoardSize; ++col)
      text += DrawingCharOf(CellOfCode(stage.Cells[static_cast<std::size_t>(CellIndex(col, row))]));
    rows.push_back(text);
  }
  return rows;
}

TSolverBoard SolverBoardOf(const TOldStage& stage) {
  TSolverBoard board;
  for (int i = 0; i < CellCount; ++i) {
    auto at = static_cast<std::size_t>(i);
    const TDrawnCell& cell = CellOfCode(stage.Cells[at]);
    board.Floor[at] = cell.Floor;
    board.Height[at] = cell.Height;
    if (cell.Object == doBlock) board.Blocks.push_back(i);
    if (cell.Object == doFigure) board.Figure = i;
  }
  if (board.Blocks.size() > 49) board.Blocks.resize(49);  // the loader numbers blocks 2..50
  return board;
}

std::array<std::uint8_t, OldRecordSize> OldRecord(const TOldStage& stage) {
  std::array<std::uint8_t, OldRecordSize> record{};
  std::size_t length = std::min<std::size_t>(stage.Maker.size(), 21);
  record[0] = static_cast<std::uint8_t>(length);
  std::copy_n(stage.Maker.begin(), length, record.begin() + 1);
  std::copy(stage.Cells.begin(), stage.Cells.end(), record.begin() + 22);
  return record;
}

std::string JohabMaker(std::string_view utf8) { return ws2jh::WansungToJohab(ws2jh::Utf8ToWansung(utf8)); }

}  // namespace stagegen
