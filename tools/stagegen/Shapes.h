// Stages of many shapes for the built-in levels: rooms and islands made of overlapping
// rectangles, rivers and moats to fill, and a search that reworks a random stage, one small
// change at a time, until its best solution needs the pushes asked for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Random.h"
#include "StageText.h"
#include "game/core/Grade.h"

namespace stagegen {

enum TShapeWater : std::uint8_t { swNone, swRiver, swMoat, swPools };

// What a shaped stage is made of; each range is [low, high].
struct TShapeRecipe {
  int Span[2];        // width and height of the area the shape lies in (inner cells)
  int Rectangles[2];  // rectangles the shape is the union of, each through the area's middle
  int WalledPercent;  // chance the shape is a room within walls rather than an island in the sea
  int Blocks[2];
  int Pillars[2];  // walls standing inside the shape
  TShapeWater Water;
  int WaterSize[2];   // river width, or pool cells
  int Marked[2];      // marked floor cells
  int ToiletPercent;  // chance the goal is a toilet (else a pile)
};

const std::vector<TShapeRecipe>& ShapeRecipes();

// One random shaped stage from the recipe (not yet checked), in its drawn form.
TOldStage RandomShapedStage(const TShapeRecipe& recipe, TRandom& random);

// The rows of the part of the board that is not sea, the drawing a stage is kept as.
std::vector<std::string> DrawingOf(const TOldStage& stage);

// The stage read back from its drawing (the used part centred on the board): the form every
// stage of the levels has, so that what was searched is what is kept.
TOldStage Canonical(const TOldStage& stage);

// The stage without the walls that stand away from any floor (each of their eight neighbours is
// sea or wall): ruins the reworking left in the sea, drawn as sea.
TOldStage WithoutRuins(const TOldStage& stage);

// The stage WithoutRuins when its fewest pushes stay the same, else the stage itself.
TOldStage TidyRuins(const TOldStage& stage);

// The seed of the random choices of a recipe's stage.
inline std::uint64_t ShapeSeed(int recipe, std::uint64_t seed) {
  return 0x5348000000000000ull | static_cast<std::uint64_t>(recipe) << 32 | seed;
}

// Reworks recipe `recipe`'s stage of seed `seed` toward `pushes` fewest pushes: each round
// changes one thing (a cell, the figure, the goal, a block) and keeps the change when the stage
// stays solvable, with a solution line that fits, in at least as many pushes. Stops at the target
// or after `rounds` rounds, then takes away every element not needed for those pushes, and the
// ruins (TidyRuins). When the
// stage then fails the filters of the levels (some first push loses it, random pushing wins it at
// most one time in ten), up to min(rounds / 2, 150) more single changes are tried for one that
// mends it.
// Empty when no start was solvable.
std::optional<TOldStage> Evolve(int recipe, std::uint64_t seed, int pushes, int rounds);

// Prints, for seeds FIRST .. FIRST + COUNT - 1, the stage Evolve makes, its grade and whether it
// passes the filters of the levels (some first push loses; random pushing wins 10 % or less).
void HuntShaped(int recipe, std::uint64_t first, int count, int pushes, int rounds);

}  // namespace stagegen
