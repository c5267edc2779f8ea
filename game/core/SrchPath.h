// Breadth-first search of a shortest walk on a grid of blocked and free cells.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "game/core/Geometry.h"

class TSearchPath {
 public:
  static constexpr int MaxSize = 100;

  // cells: `height` rows of `width` bytes; the value 1 marks a blocked cell.
  // Grids larger than 100 x 100 are cut to that size.
  TSearchPath(std::uint16_t width, std::uint16_t height, const std::uint8_t* cells);

  // Inside the grid, not blocked and not yet reached.
  bool Passable(int x, int y) const;
  // Way codes from start to target (1: y - 1, 2: x - 1, 3: x + 1, 4: y + 1);
  // empty when start is the target, nothing when the target cannot be reached.
  // The search runs from the target, which is never tested itself.
  std::optional<std::vector<std::uint8_t>> SearchPath(TPoint start, TPoint target);
  // The way as move digits ("4", "2", "8", "6"); "" when empty or unreachable.
  std::string PathString(TPoint start, TPoint target);

  std::uint16_t GridWidth;
  std::uint16_t GridHeight;
  // When set, a step between two neighbouring cells is taken only where this allows the step
  // from `from` to `to` (the direction of the walk, not of the search); the cells' own test
  // (Passable) still applies.
  std::function<bool(TPoint from, TPoint to)> StepAllowed;

 private:
  std::list<std::int32_t> Queue;
  std::uint8_t Blocked[MaxSize][MaxSize] = {};
  std::uint8_t Marks[MaxSize][MaxSize] = {};
};
