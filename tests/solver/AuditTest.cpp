// The stage audit on small drawn stages: pieces that do something or nothing, land out of every
// reach, what the first frame leaves out, and pruning; then every shipped stage.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "game/core/Audit.h"
#include "game/core/HeadlessSession.h"
#include "game/core/StageDrawing.h"

namespace {

// A drawing in the middle of the sea, and its cells by the drawing's own column and row.
struct TDrawn {
  explicit TDrawn(const std::vector<std::string_view>& rows)
      : Top((BoardSize - static_cast<int>(rows.size())) / 2),
        Left((BoardSize - static_cast<int>(rows[0].size())) / 2) {
    TDrawnBoard drawn = ReadStageDrawing(rows, {true});
    for (int cell = 0; cell < CellCount; ++cell) {
      const TDrawnCell& c = drawn[static_cast<std::size_t>(cell)];
      Board.Floor[static_cast<std::size_t>(cell)] = c.Floor;
      Board.Height[static_cast<std::size_t>(cell)] = c.Height;
      if (c.Object == doFigure) Board.Figure = cell;
      if (c.Object == doBlock) Board.Blocks.push_back(cell);
    }
  }
  int Cell(int col, int row) const { return CellIndex(Left + col, Top + row); }

  int Top, Left;
  TSolverBoard Board;
};

struct TDrawnPiece {
  TPieceKind Kind;
  int Col, Row;
};

struct TPieceCase {
  const char* Name;
  std::vector<std::string_view> Rows;
  int Pieces;                      // blocks, marked cells and inner water
  std::vector<TDrawnPiece> Idle;  // in the audit's order
};

TEST(AuditTest, PiecesThatDoNothingAreFoundAndThoseThatMatterAreNot) {
  const TPieceCase cases[] = {
      {"a decoy block beside the one pushed onto the pile",
       {"########",
        "#@o..P.#",
        "#......#",
        "#....o.#",
        "########"},
       2,
       {{pkBlock, 5, 3}}},
      {"the only block, which clears the stage", {"######", "#@o.P#", "######"}, 1, {}},
      // Each water cell bars the way: taking any one away opens a dry crossing.
      {"a channel a block must fill",
       {"##########",
        "#....~...#",
        "#@.o.~..T#",
        "#....~...#",
        "##########"},
       4,
       {}},
      {"a pool in a corner nothing comes near",
       {"#######",
        "#@o..P#",
        "#.....#",
        "#~....#",
        "#######"},
       2,
       {{pkWater, 1, 3}}},
      // The marked cell sends the figure round the wall: without it the walk is shorter.
      {"a marked cell on the figure's way",
       {"#######",
        "#@.x.T#",
        "#.###.#",
        "#.....#",
        "#######"},
       1,
       {}},
      {"a marked cell off every way",
       {"#######",
        "#@...T#",
        "#x....#",
        "#######"},
       1,
       {{pkMarked, 1, 2}}},
      // Either block can be pushed onto the pile with the same counts: each alone does nothing.
      {"twin blocks either side of the pile",
       {"#######",
        "#..@..#",
        "#.oPo.#",
        "#.....#",
        "#######"},
       2,
       {{pkBlock, 2, 2}, {pkBlock, 4, 2}}},
      {"the sea around the island is no piece", {"~~~~~", "~@.T~", "~~~~~"}, 0, {}},
  };
  for (const TPieceCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TDrawn drawn(c.Rows);
    TAudit audit = AuditStage(drawn.Board);
    ASSERT_EQ(audit.Status, ssSolved);
    EXPECT_EQ(audit.Pieces.size(), static_cast<std::size_t>(c.Pieces));
    std::vector<TPiece> idle;
    for (const TDrawnPiece& p : c.Idle) idle.push_back({p.Kind, drawn.Cell(p.Col, p.Row)});
    EXPECT_EQ(audit.Idle, idle);
    EXPECT_TRUE(audit.Undecided.empty());
  }
}

TEST(AuditTest, TakingAPieceAwayLiftsTheBlockOrLeavesGroundAtItsHeight) {
  TDrawn drawn({"#@o~x.P#"});
  const int block = drawn.Cell(2, 0), water = drawn.Cell(3, 0), marked = drawn.Cell(4, 0);
  drawn.Board.Height[static_cast<std::size_t>(marked)] = 2;
  TSolverBoard noBlock = WithoutPiece(drawn.Board, {pkBlock, block});
  EXPECT_TRUE(noBlock.Blocks.empty());
  TSolverBoard noWater = WithoutPiece(drawn.Board, {pkWater, water});
  EXPECT_EQ(noWater.Floor[static_cast<std::size_t>(water)], fkGround);
  TSolverBoard noMark = WithoutPiece(drawn.Board, {pkMarked, marked});
  EXPECT_EQ(noMark.Floor[static_cast<std::size_t>(marked)], fkGround);
  EXPECT_EQ(noMark.Height[static_cast<std::size_t>(marked)], 2);
  // A piece that is not there, or of another kind, changes nothing.
  TSolverBoard same = WithoutPiece(drawn.Board, {pkWater, marked});
  EXPECT_EQ(same.Floor, drawn.Board.Floor);
  EXPECT_EQ(WithoutPiece(drawn.Board, {pkBlock, marked}).Blocks, drawn.Board.Blocks);
  EXPECT_EQ(WithoutPiece(drawn.Board, {pkBlock, -5}).Blocks, drawn.Board.Blocks);
}

TEST(AuditTest, AStageWithoutASolutionJudgesNoPiece) {
  TDrawn drawn({"#P@o.#"});
  TAudit audit = AuditStage(drawn.Board);
  EXPECT_EQ(audit.Status, ssNoSolution);
  EXPECT_EQ(audit.Pieces.size(), 1u);
  EXPECT_TRUE(audit.Idle.empty());
  EXPECT_FALSE(audit.Clean());
  ASSERT_FALSE(AuditLines(audit).empty());
  EXPECT_EQ(AuditLines(audit)[0], "no solution: no piece was judged");
}

struct TLandCase {
  const char* Name;
  std::vector<std::string_view> Rows;
  std::vector<std::pair<int, int>> Unreached;  // drawing columns and rows
};

TEST(AuditTest, LandNothingEverReachesIsFound) {
  const TLandCase cases[] = {
      {"a walled-off pocket",
       {"#######",
        "#@...T#",
        "#######",
        "#..#..#",
        "#######"},
       {{1, 3}, {2, 3}, {4, 3}, {5, 3}}},
      // The figure never passes the marked cell; the block slides over the ground beyond it.
      {"ground only a block slides over",
       {"########",
        "#@ox..P#",
        "########"},
       {}},
      // A block that can never move keeps the figure from the cell behind it.
      {"a cell behind a block that never moves",
       {"#####",
        "#.###",
        "#o@T#",
        "#####"},
       {{1, 1}}},
      {"walls are not land", {"#####", "#@.T#", "#####"}, {}},
  };
  for (const TLandCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TDrawn drawn(c.Rows);
    TAudit audit = AuditStage(drawn.Board);
    std::vector<int> expected;
    for (auto [col, row] : c.Unreached) expected.push_back(drawn.Cell(col, row));
    EXPECT_TRUE(audit.ReachComplete);
    EXPECT_EQ(audit.UnreachedLand, expected);
  }
}

TEST(AuditTest, RaisedLandIsLandOnlyWhereTheFigureCouldWalk) {
  // The figure starts on the terrace (height 1) and steps down; the raised cell at the far end
  // is a wall she can never climb onto, the terrace cells behind her are land she may walk.
  TDrawn drawn({"..@..T.."});
  const std::string heights = "11100001";
  for (int c = 0; c < 8; ++c)
    drawn.Board.Height[static_cast<std::size_t>(drawn.Cell(c, 0))] = static_cast<std::uint8_t>(heights[c] - '0');
  EXPECT_TRUE(AuditStage(drawn.Board).UnreachedLand.empty());
  // Lowered to the ground, the far cell is land that is never reached past the toilet's wall.
  drawn.Board.Height[static_cast<std::size_t>(drawn.Cell(7, 0))] = 0;
  drawn.Board.Height[static_cast<std::size_t>(drawn.Cell(6, 0))] = 3;
  EXPECT_EQ(AuditStage(drawn.Board).UnreachedLand, (std::vector<int>{drawn.Cell(7, 0)}));
}

TEST(AuditTest, AnExplorationCutShortReportsOnlyWhatNothingCouldReach) {
  TDrawn drawn({"#######", "#@o..P#", "#.....#", "#######", "#..#..#", "#######"});
  TAuditLimits limits;
  limits.MaxPositions = 1;
  TAudit audit = AuditStage(drawn.Board, limits);
  EXPECT_FALSE(audit.ReachComplete);
  EXPECT_EQ(audit.UnreachedLand,
            (std::vector<int>{drawn.Cell(1, 4), drawn.Cell(2, 4), drawn.Cell(4, 4), drawn.Cell(5, 4)}));
}

// A board of ground without walls, the figure near one corner.
TSolverBoard OpenBoard(int figure) {
  TSolverBoard board;
  board.Floor.fill(fkGround);
  board.Figure = figure;
  return board;
}

TEST(AuditTest, WhatTheFirstFrameLeavesOutIsFound) {
  TSolverBoard board = OpenBoard(CellIndex(1, 1));
  board.Blocks = {CellIndex(2, 1), CellIndex(15, 15)};
  board.Floor[static_cast<std::size_t>(CellIndex(4, 1))] = fkPile;
  board.Floor[static_cast<std::size_t>(CellIndex(15, 14))] = fkToilet;
  TAudit audit = AuditStage(board);
  EXPECT_EQ(audit.OffScreen,
            (std::vector<TOffScreen>{{skToilet, CellIndex(15, 14)}, {skBlock, CellIndex(15, 15)}}));
  // The same stage with the figure in the middle shows everything.
  board.Figure = CellIndex(8, 8);
  board.Blocks = {CellIndex(8, 7), CellIndex(10, 10)};
  board.Floor[static_cast<std::size_t>(CellIndex(8, 5))] = fkPile;
  board.Floor[static_cast<std::size_t>(CellIndex(4, 1))] = fkGround;
  board.Floor[static_cast<std::size_t>(CellIndex(15, 14))] = fkGround;
  EXPECT_TRUE(AuditStage(board).OffScreen.empty());
  // On 800 x 600 more is shown.
  board = OpenBoard(CellIndex(4, 4));
  board.Blocks = {CellIndex(4, 5), CellIndex(10, 9)};
  board.Floor[static_cast<std::size_t>(CellIndex(4, 8))] = fkPile;
  TAuditLimits high;
  high.HighResolution = true;
  EXPECT_EQ(AuditStage(board).OffScreen, (std::vector<TOffScreen>{{skBlock, CellIndex(10, 9)}}));
  EXPECT_TRUE(AuditStage(board, high).OffScreen.empty());
}

TEST(AuditTest, PruningRemovesExactlyTheIdlePiecesAndKeepsTheCounts) {
  TDrawn drawn({"##########",
                "#@o....P.#",
                "#........#",
                "#.x....o.#",
                "#......~.#",
                "#..o.....#",
                "##########"});
  TSolveResult before = Solve(drawn.Board);
  TPruned pruned = PruneStage(drawn.Board);
  std::vector<TPiece> expected = {{pkBlock, drawn.Cell(7, 3)},
                                  {pkBlock, drawn.Cell(3, 5)},
                                  {pkMarked, drawn.Cell(2, 3)},
                                  {pkWater, drawn.Cell(7, 4)}};
  EXPECT_EQ(pruned.Removed, expected);
  EXPECT_EQ(pruned.Board.Blocks, (std::vector<int>{drawn.Cell(2, 1)}));
  TAudit after = AuditStage(pruned.Board);
  EXPECT_TRUE(after.Idle.empty());
  EXPECT_EQ(after.Pieces.size(), 1u);
  EXPECT_EQ(after.Pushes, before.Pushes);
  EXPECT_EQ(after.Steps, before.Steps);
  // Pruned again, nothing more goes; the threads change nothing.
  EXPECT_TRUE(PruneStage(pruned.Board).Removed.empty());
  TAuditLimits threads;
  threads.Threads = 4;
  EXPECT_EQ(PruneStage(drawn.Board, threads).Removed, expected);
}

TEST(AuditTest, PruningKeepsAPieceThatMattersOnceItsTwinIsGone) {
  // Either block can be pushed onto the pile with the same counts: the first goes, the second
  // then clears the stage alone.
  TDrawn drawn({"#######",
                "#..@..#",
                "#.oPo.#",
                "#.....#",
                "#######"});
  TPruned pruned = PruneStage(drawn.Board);
  EXPECT_EQ(pruned.Removed, (std::vector<TPiece>{{pkBlock, drawn.Cell(2, 2)}}));
  EXPECT_EQ(pruned.Board.Blocks, (std::vector<int>{drawn.Cell(4, 2)}));
  EXPECT_TRUE(AuditStage(pruned.Board).Idle.empty());
}

TEST(AuditTest, TheFindingsReadAsLinesAndAsJson) {
  TDrawn drawn({"########", "#@o..P.#", "#......#", "#....o.#", "########", "#..#####", "########"});
  TAudit audit = AuditStage(drawn.Board);
  std::vector<std::string> lines = AuditLines(audit);
  const std::string idle = "block at (" + std::to_string(drawn.Left + 5) + ", " + std::to_string(drawn.Top + 3) + ")";
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], idle + " does nothing: without it the stage is still solved in 1 push and 0 steps");
  EXPECT_EQ(lines[1].rfind("land at (", 0), 0u);
  const std::string json = AuditJson(4, audit);
  EXPECT_EQ(json.rfind("{\"stage\":4,\"status\":\"solved\",\"pushes\":1,\"steps\":0,\"pieces\":2,\"idle\":[{\"kind\":\"block\"", 0), 0u)
      << json;
  EXPECT_NE(json.find("\"clean\":false}"), std::string::npos);
}

// Every stage that ships: the five levels and the stage sets.
struct TShipped {
  std::string File;
  int Stage;
};

std::vector<TShipped> StagesOf(const std::vector<std::string>& files) {
  std::vector<TShipped> stages;
  for (const std::string& file : files)
    for (int stage = 1; stage <= StageCount; ++stage) stages.push_back({std::string(DATA_DIR) + "/" + file, stage});
  return stages;
}

// Audits every stage, six at a time, and fails on each finding.
void ExpectCleanAudits(const std::vector<TShipped>& stages) {
  std::vector<std::vector<std::string>> findings(stages.size());
  std::vector<char> loaded(stages.size(), 0);
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < stages.size();) {
      THeadlessSession session;
      if (!session.Map().LoadStageFile(stages[i].File)) continue;
      loaded[i] = 1;
      findings[i] = AuditLines(AuditStage(BoardOfStage(session, stages[i].Stage)));
    }
  };
  const auto start = std::chrono::steady_clock::now();
  {
    std::vector<std::jthread> threads;
    for (int t = 0; t < 6; ++t) threads.emplace_back(work);
  }
  std::printf("audit of %zu stages: %.1f s\n", stages.size(),
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  for (std::size_t i = 0; i < stages.size(); ++i) {
    EXPECT_TRUE(loaded[i]) << stages[i].File;
    for (const std::string& line : findings[i]) ADD_FAILURE() << stages[i].File << " stage " << stages[i].Stage << ": " << line;
  }
}

// Some 65 s over the stages as they were before their redesign.
TEST(AuditTest, EveryBuiltInStageHasNoIdlePieceNoUnreachedLandAndAllInTheFirstFrame) {
  GTEST_SKIP() << "the built-in stages are being redesigned; see scripts/audit-table.sh";
  ExpectCleanAudits(StagesOf({"Stage1.Map", "Stage2.Map", "Stage3.Map", "Stage4.Map", "Stage5.Map"}));
}

TEST(AuditTest, EveryStageOfTheSetsHasNoIdlePieceNoUnreachedLandAndAllInTheFirstFrame) {
  ExpectCleanAudits(StagesOf({"sets/Shores.mdf", "sets/Drops.mdf", "sets/Cliffs.mdf", "sets/Terraces.mdf"}));
}

}  // namespace
