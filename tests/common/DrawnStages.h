// Boards drawn for tests (read by ReadStageDrawing, game/core/StageDrawing.h), shared by the tests
// that need a stage showing one thing rather than a stage of the shipped levels.
#pragma once

#include <string_view>
#include <vector>

namespace drawn {

// A walled corridor from the figure round a corner to the toilet: no block at all, all of it in
// the first frame, nothing for the audit to find.
inline const std::vector<std::string_view> CorridorToTheToilet = {
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~#########~~~~",
    "~~~~#@......#~~~~",
    "~~~~######..#~~~~",
    "~~~~#T......#~~~~",
    "~~~~#########~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~"
};

// An island of three blocks and a pile: the figure stands below two blocks, and the one left of
// its column is lost when pushed up into the sea.
inline const std::vector<std::string_view> IslandOfThreeBlocks = {
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~.~...~~~~~~",
    "~~~~~~...oo~~~~~~",
    "~~~~~~#.P.@~~~~~~",
    "~~~~~~#..o#~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~"
};

}  // namespace drawn
