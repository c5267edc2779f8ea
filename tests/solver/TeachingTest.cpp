// The first level's teaching curve: every rule is first needed alone, in the order of the stages,
// and the check catches a stage that brings in two rules at once or lacks its idea's rules.
#include <gtest/gtest.h>

#include <bit>
#include <stdexcept>

#include "Ideas.h"
#include "Generator.h"
#include "Teaching.h"

namespace {

using namespace stagegen;

TEST(TeachingTest, EveryRuleOfTheFirstLevelIsFirstNeededAlone) {
  std::vector<TLessonCheck> checks = CheckTeachingOrder(FirstLevel());
  ASSERT_EQ(checks.size(), 15u);
  TRuleSet taught = 0;
  for (const TLessonCheck& check : checks) {
    SCOPED_TRACE(check.Idea);
    EXPECT_LE(std::popcount(static_cast<unsigned>(check.New)), 1);
    taught |= check.Needed;
  }
  EXPECT_EQ(taught, TaughtRules());
  // The teaching stages come first, each bringing in its own rule.
  for (std::size_t i = 0; i < 11; ++i) EXPECT_NE(checks[i].New, 0) << checks[i].Idea;
}

TEST(TeachingTest, TheCheckRefusesAStageThatBringsInTwoRulesAtOnce) {
  std::vector<TLessonStage> stages = {
      {"walk-home", {"@.T"}},
      // Sinks a block to cross (fill-floor) after a wall turns it (wall-stop): two new rules.
      {"bridge",
       {"######",
        "#....#",
        "#@o..#",
        "#....#",
        "####~#",
        "#T...#",
        "######"}},
  };
  try {
    CheckTeachingOrder(stages);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(),
                 "stage 2 (bridge) is the first to need wall-stop+fill-floor: more than one rule not met before");
  }
}

TEST(TeachingTest, TheCheckRefusesAStageThatDoesNotNeedItsIdea) {
  std::vector<TLessonStage> stages = {{"bridge", {"@..T"}}};
  EXPECT_THROW(CheckTeachingOrder(stages), std::runtime_error);
}

TEST(TeachingTest, TheCheckRefusesALevelThatNeverNeedsARule) {
  std::vector<TLessonStage> stages = {{"walk-home", {"@.T"}}, {"push-home", {"@o.P"}}};
  EXPECT_THROW(CheckTeachingOrder(stages), std::runtime_error);
}

}  // namespace

namespace {

using namespace stagegen;

TEST(TeachingTest, EveryStageOfTheFirstLevelIsClearedByItsSolutionAtEveryPace) {
  for (const TLessonStage& lesson : FirstLevel()) {
    SCOPED_TRACE(lesson.Idea);
    TOldStage stage = StageFromRows(lesson.Rows);
    TSolverBoard board = SolverBoardOf(stage);
    std::string commands = PlanCommands(board, Solve(board));
    ASSERT_FALSE(commands.empty());
    EXPECT_TRUE(FailingOnGame(stage, commands).empty());
  }
}

}  // namespace
