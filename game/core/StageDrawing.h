// Stages drawn as rows of text: one reader for the tests, the fuzz targets' stages and the stage
// generator.
//
// One string per board row (row 0 first), one character per column:
//   .  ground          ,  grass           -  planks          =  cobbles
//   ~  water           _  filled water    x  marked floor    P  pile
//   T  toilet          #  cobble wall (cobbles at height 1)  ;  grass wall (grass at height 1)
//   1-9 ground at that height
//   @  the figure on ground     o  a block on ground     O  a block on marked floor
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/CMap.h"

enum TDrawnObject : std::uint8_t { doNone, doFigure, doBlock };

struct TDrawnCell {
  TFloorKind Floor = fkGround;
  std::uint8_t Height = 0;
  TDrawnObject Object = doNone;
  friend bool operator==(const TDrawnCell&, const TDrawnCell&) = default;
};

using TDrawnBoard = std::array<TDrawnCell, CellCount>;

struct TStageDrawingOptions {
  // Where the drawing lies: from the board's top-left corner with ground in the cells not drawn,
  // or (Sea) in the middle of the board with water all around it.
  bool Sea = false;
};

// Reads a drawing; throws std::invalid_argument naming an unknown character and its place, or
// for a drawing larger than the board.
TDrawnBoard ReadStageDrawing(const std::vector<std::string_view>& rows, const TStageDrawingOptions& options = {});

// The character that draws a cell; '?' for a cell no character draws.
char DrawingCharOf(const TDrawnCell& cell);

// A stage record of a drawn board: the figure is object 1, the blocks are numbered 2, 3, ... in
// row-major order.
TStageRecord StageRecordOf(const TDrawnBoard& board, const std::string& maker = "");
