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
constexpr std::string_view CodeChars = ".oOx~PT#@,";

int CodeOfChar(char c) {
  auto at = CodeChars.find(c);
  if (at == std::string_view::npos) throw std::invalid_argument(std::string("unknown stage character '") + c + "'");
  return static_cast<int>(at);
}
}  // namespace

TOldStage StageFromRows(const std::vector<std::string_view>& rows) {
  std::size_t width = 0;
  for (std::string_view row : rows) width = std::max(width, row.size());
  if (rows.size() > BoardSize || width > BoardSize) throw std::invalid_argument("stage drawing larger than the board");
  TOldStage stage;
  stage.Cells.fill(ocWater);
  int top = (BoardSize - static_cast<int>(rows.size())) / 2, left = (BoardSize - static_cast<int>(width)) / 2;
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      stage.Cells[static_cast<std::size_t>(CellIndex(left + static_cast<int>(c), top + static_cast<int>(r)))] =
          static_cast<std::uint8_t>(CodeOfChar(rows[r][c]));
  return stage;
}

std::vector<std::string> RowsOfStage(const TOldStage& stage) {
  std::vector<std::string> rows;
  for (int row = 0; row < BoardSize; ++row) {
    std::string text;
    for (int col = 0; col < BoardSize; ++col) {
      std::uint8_t code = stage.Cells[static_cast<std::size_t>(CellIndex(col, row))];
      text += code < CodeChars.size() ? CodeChars[code] : ',';
    }
    rows.push_back(text);
  }
  return rows;
}

TSolverBoard SolverBoardOf(const TOldStage& stage) {
  TSolverBoard board;
  for (int i = 0; i < CellCount; ++i) {
    auto at = static_cast<std::size_t>(i);
    switch (stage.Cells[at]) {
      case ocGround: board.Floor[at] = fkGround; break;
      case ocBlock: board.Floor[at] = fkGround; board.Blocks.push_back(i); break;
      case ocMarkedBlock: board.Floor[at] = fkMarked; board.Blocks.push_back(i); break;
      case ocMarked: board.Floor[at] = fkMarked; break;
      case ocWater: board.Floor[at] = fkWater; break;
      case ocPile: board.Floor[at] = fkPile; break;
      case ocToilet: board.Floor[at] = fkToilet; break;
      case ocCobbleWall: board.Floor[at] = fkCobbles; board.Height[at] = 1; break;
      case ocFigure: board.Floor[at] = fkGround; board.Figure = i; break;
      default: board.Floor[at] = fkGrass; board.Height[at] = 1; break;
    }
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
