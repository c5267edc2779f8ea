// The solver on small stages written as text: the plans it finds, the stages it
// cannot solve, and the command strings it makes, played through the real playback.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestStages.h"
#include "game/core/HeadlessSession.h"
#include "game/core/Solutions.h"
#include "game/core/Solver.h"

namespace {

// A stage drawn as text put into slot 1 of a headless session's set.
class SolverTest : public ::testing::Test {
 protected:
  // The drawing goes into slot 1 first and the board is read back from there, so Solve and
  // FailingWalkFrames(session, 1, ...) work on the same stage. Rows start at the board's top left
  // corner, and cells that no row reaches are open floor, as the board's edge case needs.
  TSolverBoard Board(const std::vector<std::string_view>& rows) {
    session.Map().Stages[1] = StageFromText(rows);
    return BoardOfStage(session, 1);
  }
  // Raises the cells of row `row` from `from` to `to` (inclusive) to height h.
  void Raise(int row, int from, int to, std::uint8_t h) {
    // Only the stage in the session changes. A TSolverBoard that Board returned earlier keeps its
    // old heights, so the caller has to read the stage again with BoardOfStage after raising
    // cells.
    for (int col = from; col <= to; ++col) session.Map().Stages[1].Height[CellIndex(col, row)] = h;
  }
  THeadlessSession session;
};

// `steps` counts cells walked, not turns or pushes: in "#@o.~.T#" the string 8#88888 turns right,
// pushes, then walks five cells, giving 1 push and 5 steps. A null `commands` leaves the exact
// string open, and the stage is then judged by its counts and by playback.
struct TCase {
  const char* name;
  std::vector<std::string_view> rows;
  int pushes, steps;
  const char* commands;
};

// In the expected strings 8 is right, 2 left, 4 up, 6 down and # pushes. The long walk shows that
// pushes are compared before steps: 66888888442 takes 11 steps around the wall with no push,
// although pushing the block into the water would open a much shorter way.
TEST_F(SolverTest, FindsTheFewestPushesThenTheFewestStepsAndThePlanPlaysAtEveryPace) {
  const TCase cases[] = {
      {"a walk onto the toilet", {"#######", "#@...T#", "#######"}, 0, 4, "8888"},
      {"a block onto the pile: turn, push", {"########", "#@.o..P#", "########"}, 1, 1, "8#"},
      {"a block fills the water, then the walk over it", {"########", "#@o.~.T#", "########"}, 1, 5, "8#88888"},
      {"the toilet takes the block in the way", {"#######", "#@o..T#", "#######"}, 1, 4, "8#8888"},
      {"a block slides over marked floor", {"#########", "#@o.xx.P#", "#########"}, 1, 0, "8#"},
      {"a long walk beats a push",
       {"#########", "#@o.~.T.#", "#.#####.#", "#.......#", "#########"},
       0,
       11,
       "66888888442"},
      {"the board's edge stops a block",
       {".@", ".o", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "...............P"},
       2,
       17,
       "6#626666666666666668#"},  // the walk keeps off the lane the block slid down
      {"the far block first, then the near one over it",
       {"###########", "#.....~~..#", "#@.o.o~~..#", "#.....~~.T#", "#.....~~..#", "###########"},
       2,
       17,
       nullptr},
      {"the only way onto the pile crosses water another block filled",
       {"#########", "#...@...#", "#...o..##", "#.o.~..P#", "#.......#", "#########"},
       2,
       5,
       nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TSolverBoard board = Board(c.rows);
    TSolveResult result = Solve(board);
    ASSERT_EQ(result.Status, ssSolved);
    EXPECT_EQ(result.Pushes, c.pushes);
    EXPECT_EQ(result.Steps, c.steps);
    // The plan holds one entry for each push and nothing for the walks between them; PlanCommands
    // works those out from the board, which is why a stage won by walking alone has an empty plan
    // but a non-empty string.
    EXPECT_EQ(static_cast<int>(result.Plan.size()), c.pushes);
    std::string commands = PlanCommands(board, result);
    if (c.commands) {
      EXPECT_EQ(commands, c.commands);
    }
    // The returned list names the paces at which playback did not clear the stage, so an empty
    // list means success at all the paces tried.
    EXPECT_EQ(FailingWalkFrames(session, 1, commands), std::vector<int>{}) << commands;
  }
}

TEST_F(SolverTest, TheFigureStepsDownButNeverUp) {
  Board({"#######", "#@...T#", "#######"});
  Raise(1, 1, 2, 1);  // the figure starts on a step and walks down from it
  TSolverBoard down = BoardOfStage(session, 1);
  TSolveResult result = Solve(down);
  ASSERT_EQ(result.Status, ssSolved);
  EXPECT_EQ(result.Steps, 4);
  EXPECT_EQ(FailingWalkFrames(session, 1, PlanCommands(down, result)), std::vector<int>{});

  // Drawing the stage again replaces the whole record, which removes the step raised for the first
  // half. Now cells 4 and 5 are at height 1 and the figure, at height 0, gets no further than
  // column 3.
  Board({"#######", "#@...T#", "#######"});
  Raise(1, 4, 5, 1);  // the toilet stands on a step
  EXPECT_EQ(Solve(BoardOfStage(session, 1)).Status, ssNoSolution);
}

// The figure may start on a floor it could not step onto, or on a toilet that it has not
// cleared by standing there; a push from there counts like any other, with and without
// dropping dead positions.
TEST_F(SolverTest, PushesFromTheCellTheFigureStartsOnEvenWhereItCouldNotStep) {
  for (TFloorKind kind : {fkMarked, fkWater, fkPile, fkToilet}) {
    SCOPED_TRACE(static_cast<int>(kind));
    TSolverBoard board = Board({"######", "#P.o@#", "######"});
    board.Floor[static_cast<std::size_t>(board.Figure)] = kind;
    for (bool prune : {true, false}) {
      TSolveResult result = Solve(board, {.PruneDead = prune});
      ASSERT_EQ(result.Status, ssSolved) << "prune " << prune;
      EXPECT_EQ(result.Pushes, 1) << "prune " << prune;
      EXPECT_EQ(result.Steps, 0) << "prune " << prune;
    }
  }
}

// A figure that starts on a toilet has not cleared the stage: it steps off and back on where a
// neighbour is as high, and from a raised toilet it never can.
TEST_F(SolverTest, AFigureThatStartsOnAToiletStepsOffAndBackOn) {
  Board({"#####", "#.@.#", "#####"});
  session.Map().Stages[1].Floor[CellIndex(2, 1)] = fkToilet;
  TSolverBoard level = BoardOfStage(session, 1);
  TSolveResult result = Solve(level);
  ASSERT_EQ(result.Status, ssSolved);
  EXPECT_EQ(result.Pushes, 0);
  EXPECT_EQ(result.Steps, 2);
  EXPECT_EQ(result.Toilet, CellIndex(2, 1));
  std::string commands = PlanCommands(level, result);
  EXPECT_EQ(commands, "82");
  EXPECT_EQ(FailingWalkFrames(session, 1, commands), std::vector<int>{});
  EXPECT_EQ(FailingWalkFrames(session, 1, "", 3, 3), std::vector<int>{3}) << "standing there clears nothing";

  Raise(1, 2, 2, 2);  // above the walls too
  EXPECT_EQ(Solve(BoardOfStage(session, 1)).Status, ssNoSolution);
}

TEST_F(SolverTest, SaysWhenThereIsNoSolution) {
  struct TNone {
    const char* name;
    std::vector<std::string_view> rows;
  };
  // In the third case the block lies in row 1 directly under the wall. The figure can't stand
  // above it to push it down, so it only ever slides along that row, while the pile is in row 2.
  const TNone cases[] = {
      {"marked floor stops the figure", {"#######", "#@.x.T#", "#######"}},
      {"water with no block", {"#######", "#@.~.T#", "#######"}},
      {"the block cannot reach the pile", {"#######", "#@o...#", "#....P#", "#######"}},
      {"a pile cannot be walked onto", {"#####", "#@P.#", "#####"}},
  };
  for (const TNone& c : cases) {
    SCOPED_TRACE(c.name);
    TSolverBoard board = Board(c.rows);
    TSolveResult result = Solve(board);
    EXPECT_EQ(result.Status, ssNoSolution);
    // The start counts as a position even when no push is possible from it.
    EXPECT_GE(result.Positions, 1u);
    EXPECT_TRUE(result.Plan.empty());
    EXPECT_EQ(PlanCommands(board, result), "");
  }
}

TEST_F(SolverTest, StopsAtALimitAndNamesIt) {
  TSolverBoard board =
      Board({"###########", "#.....~~..#", "#@.o.o~~..#", "#.....~~.T#", "#.....~~..#", "###########"});
  TSolveResult result = Solve(board, {.MaxPositions = 3});
  EXPECT_EQ(result.Status, ssLimitReached);
  EXPECT_EQ(result.StoppedBy, slPositions);
  EXPECT_EQ(result.Positions, 3u);
  EXPECT_GT(Solve(board).Positions, 3u);
  result = Solve(board, {.MaxPositions = 1000, .MaxBytes = 5});  // too little memory to keep anything
  EXPECT_EQ(result.Status, ssLimitReached);
  EXPECT_EQ(result.StoppedBy, slMemory);
  EXPECT_EQ(result.KeptLimit, 0u);
  EXPECT_EQ(result.Positions, 0u);
  std::atomic<bool> cancel{true};  // a search whose answer is no longer wanted stops at once
  TSolverLimits cancelled;
  cancelled.Cancel = &cancel;
  result = Solve(board, cancelled);
  EXPECT_EQ(result.Status, ssLimitReached);
  EXPECT_EQ(result.StoppedBy, slCancelled);
  EXPECT_LE(result.Positions, 1u);
  cancel = false;
  result = Solve(board, cancelled);
  EXPECT_EQ(result.Status, ssSolved);
  EXPECT_EQ(result.StoppedBy, slNone);
}

// The memory budget bounds the positions kept, by the solver's own account of a kept position,
// and more memory reaches further; the default budget settles the room.
TEST_F(SolverTest, TheMemoryBudgetBoundsThePositionsKept) {
  TSolverBoard room = Board(WaterChannelRoom);
  std::size_t keptBefore = 0;
  for (std::size_t mebibytes : {16u, 32u, 64u}) {
    SCOPED_TRACE(mebibytes);
    std::atomic<std::size_t> progress{0};
    TSolverLimits limits{.MaxBytes = mebibytes << 20, .Progress = &progress};
    TSolveResult result = Solve(room, limits);
    EXPECT_EQ(result.Status, ssLimitReached);
    EXPECT_EQ(result.StoppedBy, slMemory);
    EXPECT_GT(result.BytesPerKept, 0u);
    EXPECT_LE(result.KeptLimit * result.BytesPerKept, limits.MaxBytes);
    EXPECT_GE(result.Kept, result.KeptLimit);
    EXPECT_LE(result.Kept, result.KeptLimit + 4 * room.Blocks.size()) << "a push's worth past it at most";
    EXPECT_LE(result.Bytes, limits.MaxBytes) << "what it held at its end";
    EXPECT_GT(result.Kept, keptBefore);
    keptBefore = result.Kept;
    EXPECT_EQ(progress.load(), result.Positions);
  }
  TSolveResult solved = Solve(room);
  ASSERT_EQ(solved.Status, ssSolved);
  EXPECT_EQ(solved.StoppedBy, slNone);
  EXPECT_EQ(solved.Pushes, 7);
  EXPECT_GT(solved.Kept, 4'000'000u);
  EXPECT_EQ(FailingWalkFrames(session, 1, PlanCommands(room, solved), 3, 3), std::vector<int>{});
}

TEST_F(SolverTest, ReadsTheStageAsTheGamePutsItIntoPlay) {
  TSolverBoard board = Board({"..o", "", "...~O"});
  EXPECT_EQ(board.Figure, CellIndex(8, 8)) << "a stage without a figure gets one on the centre";
  // The vectors are compared element by element, so this also fixes the order of the blocks:
  // ascending by cell, here 2 and then 2 * 17 + 4 = 38.
  EXPECT_EQ(board.Blocks, (std::vector<int>{CellIndex(2, 0), CellIndex(4, 2)}));
  EXPECT_EQ(board.Floor[CellIndex(3, 2)], fkWater);
  EXPECT_EQ(board.Floor[CellIndex(4, 2)], fkMarked);
}

TEST_F(SolverTest, PlanOutcomesTellHowEachSlideEnded) {
  TSolverBoard board =
      Board({"###########", "#.....~~..#", "#@.o.o~~..#", "#.....~~.T#", "#.....~~..#", "###########"});
  TSolveResult result = Solve(board);
  std::vector<TPushOutcome> outcomes = PlanOutcomes(board, result);
  // Outcomes come one per push in plan order; the count is asserted first because the lines below
  // index into them.
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_EQ(outcomes[0].From, CellIndex(5, 2));
  EXPECT_EQ(outcomes[0].To, CellIndex(6, 2));
  EXPECT_EQ(outcomes[0].End, seSinks);
  EXPECT_EQ(outcomes[1].From, CellIndex(3, 2));
  EXPECT_EQ(outcomes[1].To, CellIndex(7, 2)) << "over the filled cell into the next water";
  EXPECT_EQ(outcomes[1].End, seSinks);

  board = Board({"##########", "#........#", "#@o....o.#", "#........#", "#.....P..#", "##########"});
  result = Solve(board);
  outcomes = PlanOutcomes(board, result);
  ASSERT_EQ(outcomes.size(), 2u);
  // The first block slides right from column 2 and stops at column 6 against the one in column 7.
  // That puts it above the pile, so the second push, made from row 1, sends it down from row 2 to
  // row 4.
  EXPECT_TRUE(outcomes[0].StoppedByBlock);
  EXPECT_EQ(outcomes[0].To, CellIndex(6, 2));
  EXPECT_EQ(outcomes[1].From, CellIndex(6, 2));
  EXPECT_EQ(outcomes[1].To, CellIndex(6, 4));
  EXPECT_EQ(outcomes[1].End, seOnPile);
}

TEST_F(SolverTest, APlanThatDoesNotFitTheBoardGivesNoCommands) {
  TSolverBoard board = Board({"########", "#@.o..P#", "########"});
  // Each pair is the cell the figure pushes from and a direction number, 0 being right. -5 is no
  // cell and 7 no direction, and both have to be refused like a push that merely misses.
  const std::vector<TPlanPush> plans[] = {
      {{CellIndex(1, 1), 3}},                        // nothing in front
      {{CellIndex(2, 1), 0}, {CellIndex(2, 1), 0}},  // the second push finds the block gone
      {{-5, 0}},
      {{CellIndex(2, 1), 7}},
      {{CellIndex(16, 16), 0}},  // out of reach of the figure
  };
  for (const auto& plan : plans) {
    TSolveResult result;
    // An unsolved result gives an empty string too, so the status is set to solved to make the
    // plan itself the reason for the refusal.
    result.Status = ssSolved;
    result.Plan = plan;
    EXPECT_EQ(PlanCommands(board, result), "");
  }
  TSolveResult stray;
  stray.Status = ssSolved;
  stray.Plan = {{-5, 0}};
  EXPECT_TRUE(PlanOutcomes(board, stray).empty());

  // CellCount is one past the last cell. A bad board throws, unlike a bad plan, which gives an
  // empty answer. The figure then gets a valid cell again, so that the second throw can only come
  // from the block at -1.
  board.Figure = CellCount;
  EXPECT_THROW(Solve(board), std::invalid_argument);
  board.Figure = 0;
  board.Blocks.push_back(-1);
  EXPECT_THROW(Solve(board), std::invalid_argument);
}

TEST_F(SolverTest, AWrongCommandStringFailsAtEveryPace) {
  Board({"########", "#@.o..P#", "########"});
  // The last two arguments are the first and last pace to try. With no block next to the figure a
  // lone # moves nothing, so all five paces are listed, in ascending order.
  EXPECT_EQ(FailingWalkFrames(session, 1, "#", 1, 5), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(FailingWalkFrames(session, 1, "8#", 1, 5), std::vector<int>{});
}

TEST(SolutionLineTest, CompressesDigitRunsWhenThatIsShorter) {
  struct TLine {
    const char* commands;
    const char* compressed;
    const char* line;
  };
  // Compression writes each digit followed by its run length and copies # as it is: twelve 8s
  // become 89 and 83. The first case is eight characters either way, and the tie keeps the plain
  // form.
  const TLine cases[] = {
      {"888#44#6", "83#42#61", "888#44#6"},  // no shorter: stored plain
      {"8888#4444#", "84#44#", "!84#44#"},
      {"888888888888#", "8983#", "!8983#"},  // runs longer than nine are split
      {"8#", "81#", "8#"},
      {"##", "##", "##"},
      {"", "", "!"},  // an empty line would not be counted: "!" is
  };
  for (const TLine& c : cases) {
    SCOPED_TRACE(c.commands);
    EXPECT_EQ(CompressCommands(c.commands), c.compressed);
    EXPECT_EQ(SolutionLine(c.commands), c.line);
    std::string line = SolutionLine(c.commands);
    // Commands consist of digits and #, so a leading ! can only mean a compressed line.
    EXPECT_EQ(line[0] == '!' ? ExpandSolution(line) : line, c.commands) << "the game reads back what was stored";
  }
}

}  // namespace
