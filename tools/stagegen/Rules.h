// The rules of the game one at a time: a push search in which any of them can be held back, to
// tell which rules a stage needs (held back, the stage can no longer be won, or only with more
// pushes or steps).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "StageText.h"

namespace stagegen {

// The rules a stage may need, each a way a move ends or a floor behaves.
enum TRule : std::uint8_t {
  ruToiletWalk,      // the figure clears the stage by walking onto a toilet
  ruPileGoal,        // a block coming to rest on a pile clears the stage
  ruWallStop,        // a slide ends against a wall
  ruFillFloor,       // a sunk block leaves filled water the figure walks over
  ruBlockStop,       // a slide ends against another block
  ruSeaLoss,         // a block sinks into the sea around the board, out of the way
  ruMarkedNoFigure,  // the figure may not enter marked floor
  ruMarkedSlide,     // a block slides over marked floor
  ruToiletTakes,     // a toilet swallows a block
  ruFilledSlide,     // a block slides over filled water
  ruEdgeStop,        // a slide ends at the board's edge
  RuleCount
};

using TRuleSet = std::uint16_t;
constexpr TRuleSet RuleBit(TRule rule) { return static_cast<TRuleSet>(1u << rule); }

// A short English name of the rule ("toilet-walk", ...), as the tables and docs print it.
const char* RuleName(TRule rule);
// The names of the rules in `rules`, joined by "+"; "-" for none.
std::string RuleNames(TRuleSet rules);

// The result of a push search with some rules held back.
struct TRuleSolve {
  bool Solved = false;
  bool Complete = true;  // false when the search stopped at its position limit
  int Pushes = 0;
  int Steps = 0;
};

// Fewest pushes, then fewest steps, with the rules of `heldBack` held back:
//  - toilet-walk, pile-goal: that way of clearing the stage clears nothing;
//  - fill-floor: the figure may not walk on filled water;
//  - marked-no-figure: the figure MAY enter marked floor (the restriction is what is lifted);
//  - sea-loss (the sea: water joined to the board's border by water), marked-slide, toilet-takes,
//    filled-slide: no push whose slide would enter that floor;
//  - wall-stop, block-stop, edge-stop: no push whose slide comes to rest that way.
// Without held-back rules it answers as game/core/Solver.h. `maxPositions` bounds the search.
TRuleSolve SolveWithout(const TOldStage& stage, TRuleSet heldBack, std::size_t maxPositions = 400'000);

// The rules among `asked` that the stage needs: held back one at a time, the stage can no longer
// be won, or only with more pushes or steps (or the search cannot tell: then the rule counts as
// needed only when `unknownCounts`).
TRuleSet NeededRules(const TOldStage& stage, TRuleSet asked = 0xFFFF, std::size_t maxPositions = 400'000);

}  // namespace stagegen
