// Stages drawn as rows of text.
#include "game/core/StageDrawing.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {
struct TDrawingChar {
  char Char;
  TDrawnCell Cell;
};

// Read in both directions: CellOfChar searches by character, DrawingCharOf by cell. Both take the
// first match, so characters and cells must each stay unique for a drawing to survive the round
// trip.
constexpr TDrawingChar DrawingChars[] = {
    {'.', {fkGround, 0, doNone}},  {',', {fkGrass, 0, doNone}},   {'-', {fkPlanks, 0, doNone}},
    {'=', {fkCobbles, 0, doNone}}, {'~', {fkWater, 0, doNone}},   {'_', {fkFilledWater, 0, doNone}},
    {'x', {fkMarked, 0, doNone}},  {'P', {fkPile, 0, doNone}},    {'T', {fkToilet, 0, doNone}},
    {'#', {fkCobbles, 1, doNone}}, {';', {fkGrass, 1, doNone}},   {'@', {fkGround, 0, doFigure}},
    {'o', {fkGround, 0, doBlock}}, {'O', {fkMarked, 0, doBlock}},
};

TDrawnCell CellOfChar(char c, std::size_t row, std::size_t col) {
  // '3' is ground at height 3; '0' is not accepted and ends in the throw below.
  if (c >= '1' && c <= '9') return {fkGround, static_cast<std::uint8_t>(c - '0'), doNone};
  for (const TDrawingChar& known : DrawingChars)
    if (known.Char == c) return known.Cell;
  throw std::invalid_argument(std::string("unknown stage character '") + c + "' in row " + std::to_string(row + 1) +
                              ", column " + std::to_string(col + 1));
}
}  // namespace

TDrawnBoard ReadStageDrawing(const std::vector<std::string_view>& rows, const TStageDrawingOptions& options) {
  std::size_t width = 0;
  for (std::string_view row : rows) width = std::max(width, row.size());
  // Checked before any cell is written, so every index computed below stays on the board.
  if (rows.size() > BoardSize || width > BoardSize) throw std::invalid_argument("stage drawing larger than the board");
  TDrawnBoard board;
  int top = 0, left = 0;
  if (options.Sea) {
    board.fill(TDrawnCell{fkWater, 0, doNone});
    // Integer division puts an odd spare row below: 4 rows on 17 give top = 6, leaving 6 water
    // rows above and 7 below.
    top = (BoardSize - static_cast<int>(rows.size())) / 2;
    left = (BoardSize - static_cast<int>(width)) / 2;
  }
  // Rows may differ in length; cells past a short row's end keep the background. CellOfChar gets
  // the position in the drawing, not on the board, for its error text.
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      board[static_cast<std::size_t>(CellIndex(left + static_cast<int>(c), top + static_cast<int>(r)))] =
          CellOfChar(rows[r][c], r, c);
  return board;
}

char DrawingCharOf(const TDrawnCell& cell) {
  // The whole cell must match, so a figure on grass finds no entry and ends as '?'.
  for (const TDrawingChar& known : DrawingChars)
    if (known.Cell == cell) return known.Char;
  if (cell.Floor == fkGround && cell.Object == doNone && cell.Height >= 1 && cell.Height <= 9)
    return static_cast<char>('0' + cell.Height);
  return '?';
}

TStageRecord StageRecordOf(const TDrawnBoard& board, const std::string& maker) {
  TStageRecord stage;
  // Has to come before SetMakerString, whose result it would otherwise wipe; it also leaves 0 as
  // the object of empty cells.
  std::memset(&stage, 0, sizeof stage);
  SetMakerString(stage, maker);
  int nextBlock = 2;
  for (std::size_t i = 0; i < board.size(); ++i) {
    stage.Floor[i] = board[i].Floor;
    stage.Height[i] = board[i].Height;
    if (board[i].Object == doFigure) stage.Object[i] = 1;
    if (board[i].Object == doBlock) stage.Object[i] = static_cast<std::uint8_t>(nextBlock++);
  }
  return stage;
}
