// Stages of the old stage-file format written as text, for the hand-made stages and the generator.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/CMap.h"
#include "game/core/Solver.h"
#include "game/core/StageDrawing.h"

namespace stagegen {

// The old format's cell codes.
enum TOldCode : std::uint8_t {
  ocGround = 0,
  ocBlock = 1,
  ocMarkedBlock = 2,
  ocMarked = 3,
  ocWater = 4,
  ocPile = 5,
  ocToilet = 6,
  ocCobbleWall = 7,
  ocFigure = 8,
  ocGrassWall = 9
};

// One old stage: the maker's Johab bytes ("!" for the default maker) and a code per cell.
struct TOldStage {
  std::string Maker = "!";
  std::array<std::uint8_t, CellCount> Cells{};
};

// Reads a stage drawing (game/core/StageDrawing.h) placed in the middle of the
// board; the cells around the drawing are water (the sea around the stage). The
// old format holds ground, blocks on ground or marked floor, marked floor,
// water, piles, toilets, cobble walls ("#"), grass walls (";") and the figure.
// Throws std::invalid_argument on any other cell, an unknown character or a
// drawing larger than the board.
TOldStage StageFromRows(const std::vector<std::string_view>& rows);

// The stage as text rows of the whole board, in the characters above.
std::vector<std::string> RowsOfStage(const TOldStage& stage);

// The stage as the rules see it, decoded the way the game's loader converts an
// old stage (blocks numbered in row order, at most 49).
TSolverBoard SolverBoardOf(const TOldStage& stage);

// The 311 bytes of the stage's old record.
std::array<std::uint8_t, OldRecordSize> OldRecord(const TOldStage& stage);

// The Johab bytes of a UTF-8 maker name (Korean team names only).
std::string JohabMaker(std::string_view utf8);

}  // namespace stagegen
