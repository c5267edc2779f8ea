// What the stage generator asks of a solved stage: what its solution does, that it clears the
// stage in the game itself, and whether two stages are alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "StageText.h"
#include "game/core/Solver.h"

namespace stagegen {

// A stage the solver has solved, with its measures and its robust command string.
struct TCandidate {
  TOldStage Stage;
  TSolveResult Result;
  std::string Commands;
};

// What a solution asks of the player, for choosing stages.
struct TFeatures {
  int BlocksPushed = 0;  // different blocks moved
  int Sinks = 0;         // blocks sunk into water
  int Taken = 0;         // blocks taken by a toilet
  int Stopped = 0;       // slides ended against another block
  int Reused = 0;        // pushes of a block already pushed before
};
TFeatures FeaturesOf(const TCandidate& candidate);

// The walk frames (1..40) at which the real playback, on the stage loaded by the
// game's own old-format converter, does not clear it with `commands`.
std::vector<int> FailingOnGame(const TOldStage& stage, const std::string& commands);

// The longest solution line the game expands: a command string must fit it.
constexpr std::size_t MaxSolutionLength = 255;

// Throws std::runtime_error with `message` unless `condition` holds.
void Check(bool condition, const std::string& message);

// Writes `bytes` as the whole file `path`; throws std::runtime_error when it cannot be written.
void WriteFileBytes(const std::string& path, const std::string& bytes);

// A text key equal for two stages that play the same: the used part of the
// board, cut to its bounding box, in the smallest of its eight turns and
// mirror images.
std::string ShapeKey(const TOldStage& stage);

}  // namespace stagegen
