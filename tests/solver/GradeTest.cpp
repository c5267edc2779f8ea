// The stage measures: small stages whose measures can be counted by hand, the score's formula,
// the random pushing's seed, the exploration's limit, and agreement with the solver on the
// built-in stages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/Grade.h"
#include "game/core/HeadlessSession.h"
#include "game/core/StageDrawing.h"

namespace {

// A drawing in the middle of the sea; `heights`, when given, is one digit per cell of the
// drawing's single row.
TSolverBoard BoardOf(const std::vector<std::string_view>& rows, std::string_view heights = {}) {
  TDrawnBoard drawn = ReadStageDrawing(rows, {true});
  TSolverBoard board;
  int top = (BoardSize - static_cast<int>(rows.size())) / 2, left = (BoardSize - static_cast<int>(rows[0].size())) / 2;
  for (int cell = 0; cell < CellCount; ++cell) {
    const TDrawnCell& c = drawn[static_cast<std::size_t>(cell)];
    board.Floor[static_cast<std::size_t>(cell)] = c.Floor;
    board.Height[static_cast<std::size_t>(cell)] = c.Height;
    if (c.Object == doFigure) board.Figure = cell;
    if (c.Object == doBlock) board.Blocks.push_back(cell);
  }
  for (std::size_t i = 0; i < heights.size(); ++i)
    board.Height[static_cast<std::size_t>(CellIndex(left + static_cast<int>(i), top))] =
        static_cast<std::uint8_t>(heights[i] - '0');
  return board;
}

TGradeLimits FewSamples() {
  TGradeLimits limits;
  limits.Samples = 50;
  return limits;
}

struct TCase {
  const char* name;
  std::vector<std::string_view> rows;
  std::string_view heights;
  TSolveStatus status;
  int pushes, steps;
  std::size_t positions, dead;
  int randomWins;  // of 50
  int firstPushes, winnableFirst;
};

TEST(GradeTest, MeasuresOfSmallStages) {
  const TCase cases[] = {
      // Won where it starts: one position, nothing to push, every random run wins.
      {"a walk to the toilet", {"@.T"}, {}, ssSolved, 0, 2, 1, 0, 50, 0, 0},
      // The only push wins: the start and the won position.
      {"one push onto the pile", {"@o.P"}, {}, ssSolved, 1, 0, 2, 0, 50, 1, 1},
      // The only push puts the block against the wall; nothing is left to do.
      {"one push that loses", {"#P@o.#"}, {}, ssNoSolution, 0, 0, 2, 2, 0, 1, 0},
      // Down from the terrace and never back up to the toilet.
      {"the toilet above the figure's way down", {"@.T"}, "101", ssNoSolution, 0, 0, 1, 1, 0, 0, 0},
      // The block slides down the step and on to the pile.
      {"a block slides down onto the pile", {"@o.P"}, "1100", ssSolved, 1, 0, 2, 0, 50, 1, 1},
      // A block never slides up: the push moves nothing.
      {"a block cannot slide up", {"@o.P"}, "0011", ssNoSolution, 0, 0, 1, 1, 0, 0, 0},
      // A block fills the water; the figure walks over it to the toilet. Pushing the block
      // first the other way is impossible (the figure cannot get behind it).
      {"a block fills the water", {"@o~.T"}, {}, ssSolved, 1, 4, 2, 0, 50, 1, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TGrade grade = GradeStage(BoardOf(c.rows, c.heights), FewSamples());
    EXPECT_EQ(grade.Status, c.status);
    EXPECT_EQ(grade.Pushes, c.pushes);
    EXPECT_EQ(grade.Steps, c.steps);
    EXPECT_EQ(grade.Positions, c.positions);
    EXPECT_TRUE(grade.Complete);
    EXPECT_EQ(grade.Dead, c.dead);
    EXPECT_EQ(grade.Samples, 50);
    EXPECT_EQ(grade.RandomWins, c.randomWins);
    EXPECT_EQ(grade.FirstPushes, c.firstPushes);
    EXPECT_EQ(grade.WinnableFirstPushes, c.winnableFirst);
    EXPECT_EQ(grade.Difficulty, DifficultyOf(grade));
  }
}

// Won only by a move: a figure that starts on a toilet steps off and back on where it can, and
// from a raised toilet never can; a block on a pile clears nothing until pushed.
TEST(GradeTest, WhatStandsOnAGoalAtTheStartHasNotWon) {
  struct TStart {
    const char* name;
    std::vector<std::string_view> rows;
    std::string_view heights;
    TSolveStatus status;
    int steps;
    std::size_t positions, dead;
    int randomWins;
  };
  const TStart cases[] = {
      {"the figure on a toilet on level ground", {".@."}, {}, ssSolved, 2, 1, 0, 50},
      {"the figure on a raised toilet", {".@."}, "010", ssNoSolution, 0, 1, 1, 0},
      {"the figure on a toilet in a room of its own", {"#@#"}, "101", ssNoSolution, 0, 1, 1, 0},
  };
  for (const TStart& c : cases) {
    SCOPED_TRACE(c.name);
    TSolverBoard board = BoardOf(c.rows, c.heights);
    board.Floor[static_cast<std::size_t>(board.Figure)] = fkToilet;
    TGrade grade = GradeStage(board, FewSamples());
    EXPECT_EQ(grade.Status, c.status);
    EXPECT_EQ(grade.Steps, c.steps);
    EXPECT_EQ(grade.Positions, c.positions);
    EXPECT_EQ(grade.Dead, c.dead);
    EXPECT_EQ(grade.RandomWins, c.randomWins);
  }

  TSolverBoard onPile = BoardOf({"@o."});  // the block on a pile, and the only push moves it off
  onPile.Floor[static_cast<std::size_t>(onPile.Blocks[0])] = fkPile;
  TGrade grade = GradeStage(onPile, FewSamples());
  EXPECT_EQ(grade.Status, ssNoSolution);
  EXPECT_EQ(grade.Positions, 2u);
  EXPECT_EQ(grade.Dead, 2u);
  EXPECT_EQ(grade.RandomWins, 0);
}

// A block starts on the pile (the cell marked with an 'o' on the right). Pushed up off the pile,
// it lets the block beside it be pushed onto the pile: won in two pushes. The layout that win
// leaves is also reached by pushing the top block right, which wins nothing: the win must not be
// lost in it (nor the lost layout take the win).
TEST(GradeTest, AWinLeavingALayoutSeenUnwonKeepsItsWin) {
  TSolverBoard board = BoardOf({"#####", "#.o.#", "#.oo#", "#..@#", "#..##", "#####"});
  board.Floor[static_cast<std::size_t>(board.Figure - BoardSize)] = fkPile;
  TGrade grade = GradeStage(board, FewSamples());
  EXPECT_EQ(grade.Status, ssSolved);
  EXPECT_EQ(grade.Pushes, 2);
  EXPECT_TRUE(grade.Complete);
  // The start, up off the pile, the top block right, the win, and two more after the top block.
  EXPECT_EQ(grade.Positions, 6u);
  EXPECT_EQ(grade.Dead, 3u);
  EXPECT_EQ(grade.FirstPushes, 2);
  EXPECT_EQ(grade.WinnableFirstPushes, 1);
}

TEST(GradeTest, ATrapAmongTheFirstPushes) {
  // The block below the figure can go to the pile on the right (a push down, then right) or
  // be pushed left against the wall, where it is lost.
  TGrade grade = GradeStage(BoardOf({"#######", "#.@...#", "#..o..#", "#.....#", "#####P#"}), FewSamples());
  EXPECT_EQ(grade.Status, ssSolved);
  EXPECT_GT(grade.Dead, 0u);
  EXPECT_LT(grade.WinnableFirstPushes, grade.FirstPushes);
  EXPECT_GT(grade.WinnableFirstPushes, 0);
  EXPECT_LT(grade.RandomWins, 50);
}

TEST(GradeTest, TheScoreFollowsItsFormula) {
  TGrade grade;
  grade.Status = ssSolved;
  grade.Pushes = 4;
  grade.Steps = 20;
  grade.Positions = 15;
  EXPECT_EQ(DifficultyOf(grade), 32 + 5 + 16);  // 8 per push, steps / 4, 4 log2(16)
  grade.Dead = 5;                               // a third dead: 100 / 3 / 4 = 8.3 points
  grade.Samples = 15;                           // no random win: 6 log2(16) = 24 points
  grade.FirstPushes = 4;
  grade.WinnableFirstPushes = 1;  // 20 * 3 / 4 = 15 points
  EXPECT_EQ(DifficultyOf(grade), (16 * 53 + 133 + 384 + 240) / 16);
  grade.Status = ssNoSolution;
  EXPECT_EQ(DifficultyOf(grade), 0);
  EXPECT_EQ(Log2Sixteenths(1), 0);
  EXPECT_EQ(Log2Sixteenths(2), 16);
  EXPECT_EQ(Log2Sixteenths(3), 25);  // log2(3) = 1.585
  EXPECT_EQ(Log2Sixteenths(1000000), 318);
}

TEST(GradeTest, RandomPushingFollowsItsSeedAndTheExplorationItsLimit) {
  TSolverBoard board = BoardOf({"#######", "#.@...#", "#..o..#", "#.....#", "#####P#"});
  TGradeLimits limits = FewSamples();
  limits.Samples = 500;
  TGrade first = GradeStage(board, limits), again = GradeStage(board, limits);
  EXPECT_EQ(first.RandomWins, again.RandomWins);
  limits.MaxPositions = 2;
  TGrade cut = GradeStage(board, limits);
  EXPECT_FALSE(cut.Complete);
  EXPECT_EQ(cut.Positions, 2u + static_cast<std::size_t>(cut.FirstPushes) - 1u);
  EXPECT_EQ(cut.Explored, slPositions);
  EXPECT_EQ(cut.Pushes, first.Pushes);  // the solver's measures do not depend on it
  limits.MaxPositions = 300'000;
  limits.MaxBytes = 1;  // the memory cuts it at the start
  cut = GradeStage(board, limits);
  EXPECT_FALSE(cut.Complete);
  EXPECT_EQ(cut.Explored, slMemory);
  EXPECT_EQ(cut.Positions, 1u);
  EXPECT_EQ(first.Explored, slNone);
}

TEST(GradeTest, AgreesWithTheSolverOnTheBuiltInStages) {
  for (int level = 1; level <= 5; ++level) {
    THeadlessSession session;
    ASSERT_TRUE(session.Map().LoadStageFile(std::string(DATA_DIR) + "/Stage" + std::to_string(level) + ".Map"));
    for (int stage = 1; stage <= StageCount; ++stage) {
      SCOPED_TRACE("level " + std::to_string(level) + " stage " + std::to_string(stage));
      TGradeLimits limits = FewSamples();
      limits.Samples = 0;
      TGrade grade = GradeStage(BoardOfStage(session, stage), limits);
      ASSERT_EQ(grade.Status, ssSolved);
      ASSERT_TRUE(grade.Complete);
      EXPECT_LT(grade.Dead, grade.Positions);  // the start can be won
      if (grade.Pushes > 0) {
        EXPECT_GT(grade.WinnableFirstPushes, 0);
      }
    }
  }
}

}  // namespace

namespace {

struct TInsightCase {
  const char* name;
  std::vector<std::string_view> rows;
  int pushes, decisions, traps, deepestTrap, forcedPercent, chorePercent, plans;
};

// The block that fills the water: pushed right it sinks and opens the way to the toilet; pushed up
// or down it still reaches the water along the wall; pushed left it comes to rest against the left
// wall, from where it can only be pushed once more, into a corner: a trap of depth 1.
const std::vector<std::string_view> OneTrap = {"##########", "#....~...#", "#@.o.~..T#", "#....~...#", "##########"};

// The measures of insight where they can be counted by hand.
TEST(GradeTest, InsightOfSmallStages) {
  const TInsightCase cases[] = {
      // Each block sinks into the water before it; nothing else can be pushed: every push forced.
      {"a corridor of chores", {"@o~o~T"}, 2, 0, 0, 0, 100, 100, 1},
      // Either block slides onto its pile: two plans of one push, neither forced.
      {"two equal plans", {"Po@oP"}, 1, 0, 0, 0, 0, 100, 2},
      {"one plan", {"@o.P"}, 1, 0, 0, 0, 100, 100, 1},
      // A push to the left against the wall is lost at a glance (it can never be pushed right
      // again, and no other block is left): no trap.
      {"a plain loss beside the plan", {"#######", "#.@...#", "#..o..#", "#.....#", "#####P#"}, 2, 0, 0, 0, 50, 100, 2},
      // One push, and beside it the trap; up then right and down then right win in two.
      {"one trap", OneTrap, 1, 1, 1, 1, 0, 0, 3},
      // The same with blocks in gaps of the bottom wall that can only be pushed down into the sea:
      // after the push to the left each is one push more before all is plainly lost (and before
      // the push to the right, one more plan of two pushes).
      {"a trap of depth 2", {OneTrap[0], OneTrap[1], OneTrap[2], OneTrap[3], "###o######"}, 1, 1, 1, 2, 0, 0, 4},
      {"a trap of depth 3", {OneTrap[0], OneTrap[1], OneTrap[2], OneTrap[3], "##oo######"}, 1, 1, 1, 3, 0, 0, 5},
  };
  for (const TInsightCase& c : cases) {
    SCOPED_TRACE(c.name);
    TGrade grade = GradeStage(BoardOf(c.rows), FewSamples());
    ASSERT_EQ(grade.Status, ssSolved);
    EXPECT_EQ(grade.Pushes, c.pushes);
    EXPECT_EQ(grade.Decisions, c.decisions);
    EXPECT_EQ(grade.Traps, c.traps);
    EXPECT_EQ(grade.DeepestTrap, c.deepestTrap);
    EXPECT_EQ(grade.TrapDepths, c.traps * c.deepestTrap);
    EXPECT_EQ(grade.ForcedPercent(), c.forcedPercent);
    EXPECT_EQ(grade.ChorePercent(), c.chorePercent);
    EXPECT_EQ(grade.Plans, c.plans);
    EXPECT_EQ(grade.CarefulSamples, 1000);
    EXPECT_EQ(grade.Insight, InsightOf(grade));
  }

  // The limits bound the plans counted and the careful runs.
  TGradeLimits limits = FewSamples();
  limits.MaxPlans = 1;
  limits.CarefulSamples = 0;
  TGrade bounded = GradeStage(BoardOf({"Po@oP"}), limits);
  EXPECT_EQ(bounded.Plans, 1);
  EXPECT_EQ(bounded.CarefulSamples, 0);
  EXPECT_EQ(bounded.CarefulWins, 0);
}

TEST(GradeTest, TheInsightScoreRisesWithWhatMustBeSeen) {
  auto insight = [](const std::vector<std::string_view>& rows) {
    return GradeStage(BoardOf(rows), FewSamples()).Insight;
  };
  int trap = insight(OneTrap), chores = insight({"@o~o~T"}), unique = insight({"@o.P"}), two = insight({"Po@oP"});
  EXPECT_GT(trap, chores);    // a trap beside one push outweighs a push more that is forced
  EXPECT_GT(chores, unique);  // the same plan, one push longer
  EXPECT_GT(unique, two);     // one plan against two
  std::vector<std::string_view> deeper = OneTrap;
  deeper.back() = "##oo######";      // blocks in gaps of the bottom wall, as above
  EXPECT_GT(insight(deeper), trap);  // the trap looks alive for three pushes, not one

  // Term by term, in sixteenths of a point, rounded down at the end.
  TGrade grade;
  grade.Status = ssSolved;
  grade.Pushes = 3;
  grade.Plans = 1000;
  EXPECT_EQ(InsightOf(grade), (4 * 32 + 30 * 16) / 16);  // the length; every push a chore
  grade.Chores = 3;
  EXPECT_EQ(InsightOf(grade), 4 * 32 / 16);
  grade.Traps = 3;       // one trap per push: 40 log2(2)
  grade.TrapDepths = 6;  // twice as deep as one push: 5 * 2
  grade.Decisions = 1;   // a third of the pushes: 30 / 3
  EXPECT_EQ(InsightOf(grade), (4 * 32 + 40 * 16 + 16 * 5 * 2 + 16 * 10) / 16);
  grade.Plans = 1;  // unique: 4 (log2(1001) - log2(2))
  int withPlan = InsightOf(grade);
  EXPECT_EQ(withPlan, (4 * 32 + 40 * 16 + 16 * 5 * 2 + 16 * 10 + 4 * (Log2Sixteenths(1001) - 16)) / 16);
  grade.CarefulSamples = 10;
  grade.CarefulWins = 5;
  grade.CarefulProgress = 500;  // half the runs lost, half the way: 10 + 5
  EXPECT_EQ(InsightOf(grade) - withPlan, 15);
  grade.Status = ssNoSolution;
  EXPECT_EQ(InsightOf(grade), 0);
}

}  // namespace
