// The push search with rules held back: without any it agrees with the solver; each rule held
// back closes the way it stands for, and a stage that needs a rule is told from one that does not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Rules.h"
#include "Sets.h"

namespace {

using namespace stagegen;

TEST(RulesTest, WithNothingHeldBackItAgreesWithTheSolver) {
  // The small kept stages (the big rooms take the solver a while and add nothing here).
  int compared = 0;
  for (const TKeptStage& kept : KeptStages()) {
    TOldStage stage = StageFromRows(kept.Rows);
    TSolverBoard board = SolverBoardOf(stage);
    if (board.Blocks.size() > 6) continue;
    SCOPED_TRACE(kept.Recipe < 0 ? std::string(kept.Name)
                                 : std::to_string(kept.Recipe) + "/" + std::to_string(kept.Seed));
    TSolveResult solved = Solve(board);
    TRuleSolve mine = SolveWithout(stage, 0);
    ASSERT_EQ(solved.Status == ssSolved, mine.Solved);
    EXPECT_EQ(mine.Pushes, solved.Pushes);
    EXPECT_EQ(mine.Steps, solved.Steps);
    ++compared;
  }
  EXPECT_GE(compared, 20);
}

struct TNeedCase {
  const char* What;
  std::vector<std::string_view> Rows;
  TRuleSet Needed;  // exactly these rules
};

TEST(RulesTest, EachRuleHeldBackClosesItsWay) {
  const std::vector<TNeedCase> cases = {
      {"a walk to the toilet", {"@..T"}, RuleBit(ruToiletWalk)},
      {"a push onto the pile", {"@o.P"}, RuleBit(ruPileGoal)},
      {"a wall turns the block toward the pile",
       {"######",
        "#....#",
        "#@o..#",
        "#....#",
        "#...P#",
        "######"},
       RuleBit(ruPileGoal) | RuleBit(ruWallStop)},
      {"a sunk block is the floor to the toilet",
       {"###",
        "#@#",
        "#o#",
        "#.#",
        "#~#",
        "#T#",
        "###"},
       RuleBit(ruToiletWalk) | RuleBit(ruFillFloor)},
      {"the block in the corridor goes to the sea",
       {"#####",
        "#@o.~",
        "###.#",
        "###T#"},
       RuleBit(ruToiletWalk) | RuleBit(ruSeaLoss)},
      {"a toilet swallows the block in front of it", {"#####", "#@oT#", "#####"},
       RuleBit(ruToiletWalk) | RuleBit(ruToiletTakes)},
      {"a block slides over marked floor", {"#######", "#@oxxP#", "#######"},
       RuleBit(ruPileGoal) | RuleBit(ruMarkedSlide)},
      {"the edge of the board stops the block",
       {".@.", ".o.", "...", "...", "...", "...", "...", "...", "...", "...", "...", "...", "...", "...", "...", "...",
        "..P"},
       RuleBit(ruPileGoal) | RuleBit(ruEdgeStop)},
  };
  for (const TNeedCase& c : cases) {
    SCOPED_TRACE(c.What);
    TOldStage stage = StageFromRows(c.Rows);
    ASSERT_TRUE(SolveWithout(stage, 0).Solved);
    EXPECT_EQ(RuleNames(NeededRules(stage)), RuleNames(c.Needed));
  }
}

}  // namespace
