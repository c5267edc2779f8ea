// The breadth-first walk search and the figure's walk path on the board.
#include "TestStages.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <ostream>
#include <random>

#include "game/core/Direction.h"
#include "game/core/SrchPath.h"

// Cells read as (column, row) in failure messages.
void PrintTo(const TPoint& p, std::ostream* out) { *out << "(" << p.X << ", " << p.Y << ")"; }

namespace {

std::string PathOn(const std::vector<TPoint>& blocked, TPoint start, TPoint target) {
  std::vector<std::uint8_t> grid(CellCount, 0);
  for (TPoint p : blocked) grid[CellIndex(p.X, p.Y)] = 1;
  TSearchPath search(BoardSize, BoardSize, grid.data());
  return search.PathString(start, target);
}

TEST(SearchPathTest, ShortestWaysAndTheirTieBreakOnAnOpenGrid) {
  struct Case {
    TPoint start, target;
    const char* digits;
  };
  const Case cases[] = {
      {{0, 0}, {2, 2}, "8866"}, {{2, 2}, {0, 0}, "4422"},  {{5, 5}, {8, 3}, "44888"},
      {{4, 4}, {4, 4}, ""},     {{16, 16}, {16, 15}, "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digits);
    EXPECT_EQ(PathOn({}, c.start, c.target), c.digits);
  }
}

TEST(SearchPathTest, WalksAroundBlockedCells) { EXPECT_EQ(PathOn({{1, 0}, {1, 1}}, {0, 0}, {2, 0}), "668844"); }

TEST(SearchPathTest, AWalledInTargetIsUnreachableButABlockedTargetIsNot) {
  EXPECT_EQ(PathOn({{4, 5}, {6, 5}, {5, 4}, {5, 6}}, {0, 0}, {5, 5}), "");
  EXPECT_EQ(PathOn({{3, 0}}, {0, 0}, {3, 0}), "888");
  TSearchPath search(BoardSize, BoardSize, std::vector<std::uint8_t>(CellCount, 0).data());
  EXPECT_FALSE(search.SearchPath({0, 0}, {17, 3}).has_value());
  EXPECT_TRUE(search.SearchPath({0, 0}, {0, 0}).value().empty());
}

TEST(SearchPathTest, OnlyTheValueOneBlocks) {
  std::vector<std::uint8_t> grid(CellCount, 2);
  TSearchPath search(BoardSize, BoardSize, grid.data());
  EXPECT_EQ(search.PathString({0, 0}, {0, 2}), "66");
}

class WalkPathTest : public GameTest {};

TEST_F(WalkPathTest, TheWalkJudgesEveryCellFromTheFiguresHeight) {
  SetStage({
      "@.1.",
      ".~...",
      "..o..",
  });
  Play();
  // (2, 0) is raised and (1, 1) is water: around them, and a block's cell is
  // reached with a last step onto it.
  EXPECT_EQ(Map().FindWalkPath(0, 0, 2, 2), "6688");
  EXPECT_EQ(Map().FindWalkPath(0, 0, 2, 0), "88");
  EXPECT_EQ(Map().FindWalkPath(0, 0, 0, 0), "");
  std::string way = Map().FindWalkPath(0, 0, 3, 0);
  EXPECT_EQ(way.size(), 9u);
  // Played back, the walk leads there.
  TSystem& system = session.System();
  system.Commands = way + "$";
  system.ReplayOn = 1;
  system.CommandPos = 0;
  system.CommandWait = 0;
  Frames(40);
  EXPECT_EQ(At(1), (TPoint{3, 0}));
  EXPECT_FALSE(system.ReplayOn);
}

TEST_F(WalkPathTest, StandingHighTheFigureMayWalkDownButNotUp) {
  SetStage({
      "1@1.",
      "1111",
      "..2.",
  });
  Map().Stages[1].Height[CellIndex(1, 0)] = 1;
  Play();
  EXPECT_EQ(Map().FindWalkPath(1, 0, 3, 0), "88");
  EXPECT_EQ(Map().FindWalkPath(1, 0, 1, 2), "66");
  Map().SetCell(HeightLayer, 1, 0, 0);
  EXPECT_EQ(Map().FindWalkPath(1, 0, 3, 0), "") << "standing on height 0 every raised cell is blocked";
}

TEST_F(WalkPathTest, AWalkNeverClimbsOutOfATrench) {
  SetStage({
      "@...1",
      "11111",
  });
  Map().Stages[1].Height[CellIndex(0, 0)] = 1;
  Play();
  // Straight on leads down into the trench at height 0 and would have to climb onto the
  // target; the walk stays up on row 1 instead.
  EXPECT_EQ(Map().FindWalkPath(0, 0, 4, 0), "688884");
  // Down into the trench is a walk of its own.
  EXPECT_EQ(Map().FindWalkPath(0, 0, 2, 0), "88");
}

// Beside a wall, a step toward it goes aside when the way opens diagonally; the click's walk
// turns there instead.
TEST_F(WalkPathTest, AClickOnAWallOrAPileEndsBesideItFacingIt) {
  SetStage({
      "@....",
      "..1P.",
  });
  Play();
  struct Case {
    TPoint target;
    const char* walk;
    const char* click;
    TPoint end;
  };
  for (Case c : {Case{{2, 1}, "886", "88l", {2, 0}}, Case{{3, 1}, "8886", "888l", {3, 0}}}) {
    SCOPED_TRACE(c.click);
    Map().NextStage = 1;
    Map().LoadStage();
    EXPECT_EQ(Map().FindWalkPath(0, 0, c.target.X, c.target.Y), c.walk);
    EXPECT_EQ(Map().ClickWalk(0, 0, c.target.X, c.target.Y), c.click);
    TSystem& system = session.System();
    system.Commands = std::string(c.click) + "$";
    system.ReplayOn = 1;
    system.CommandPos = 0;
    system.CommandWait = 0;
    Frames(40);
    EXPECT_EQ(At(1), c.end);
    EXPECT_EQ(Figure().Facing, FacingOf(dirRowUp));
  }
}

// Random boards with heights: every walk the search proposes is played through the real moves.
class WalkPathProperty : public GameTest {
 protected:
  static TPoint Step(TPoint p, char digit) {
    switch (digit) {
      case '8': return {p.X + 1, p.Y};
      case '2': return {p.X - 1, p.Y};
      case '4': return {p.X, p.Y - 1};
      default: return {p.X, p.Y + 1};
    }
  }

  // The fewest steps from `from` to `to` under the move rules (each step judged from the cell
  // it leaves), or -1 when no walk gets there.
  int Distance(TPoint from, TPoint to) {
    std::vector<int> distance(CellCount, -1);
    std::deque<TPoint> queue{from};
    distance[CellIndex(from.X, from.Y)] = 0;
    while (!queue.empty()) {
      TPoint p = queue.front();
      queue.pop_front();
      if (p == to) return distance[CellIndex(p.X, p.Y)];
      for (char digit : std::string("4286")) {
        TPoint q = Step(p, digit);
        if (!Map().FigureCanEnter(p.X, p.Y, q.X, q.Y) || distance[CellIndex(q.X, q.Y)] >= 0) continue;
        distance[CellIndex(q.X, q.Y)] = distance[CellIndex(p.X, p.Y)] + 1;
        queue.push_back(q);
      }
    }
    return -1;
  }

  // Every step of `walk` from `from` is a move the rules allow (the last one only when
  // `withLast`).
  bool Possible(TPoint from, const std::string& walk, bool withLast) {
    TPoint p = from;
    for (std::size_t i = 0; i + (withLast ? 0 : 1) < walk.size(); ++i) {
      TPoint q = Step(p, walk[i]);
      if (!Map().FigureCanEnter(p.X, p.Y, q.X, q.Y)) return false;
      p = q;
    }
    return true;
  }

  // The walk as the search judged it before: every cell against the figure's own height.
  std::string OldWalk(TPoint from, TPoint to) {
    std::vector<std::uint8_t> grid(CellCount);
    for (int i = 0; i < CellCount; ++i)
      grid[i] = Map().FigureCanEnter(from.X, from.Y, i % BoardSize, i / BoardSize) ? 0 : 1;
    grid[CellIndex(from.X, from.Y)] = 0;
    return TSearchPath(BoardSize, BoardSize, grid.data()).PathString(from, to);
  }

  // Plays the walk on the freshly loaded stage through the playback; where the figure ends.
  TPoint Played(const std::string& walk) {
    Map().NextStage = 1;
    Map().LoadStage();
    TSystem& system = session.System();
    system.Commands = walk + "$";
    system.ReplayOn = 1;
    system.CommandPos = 0;
    system.CommandWait = 0;
    for (int frame = 0; frame < 4000 && (system.ReplayOn || session.AnyMoving()); ++frame) Frames(1);
    return At(1);
  }

  // A board of ground, a little of every floor the figure may not enter, hills and trenches of
  // heights 0..3 and a few blocks; the figure on a free ground cell.
  TPoint RandomBoard(std::mt19937& random) {
    TStageRecord& stage = Map().Stages[1];
    std::memset(&stage, 0, sizeof stage);
    std::uniform_int_distribution<int> percent(0, 99), cell(0, CellCount - 1), height(0, 3);
    for (int i = 0; i < CellCount; ++i) {
      int v = percent(random);
      stage.Floor[i] = v < 80 ? fkGround : v < 85 ? fkWater : v < 89 ? fkMarked : v < 92 ? fkPile : fkPlanks;
    }
    for (int hill = 0; hill < 12; ++hill) {  // rectangles of one height, so that levels connect
      int c = cell(random), w = 1 + percent(random) % 6, h = 1 + percent(random) % 6, z = height(random);
      for (int r = c / BoardSize; r < std::min(BoardSize, c / BoardSize + h); ++r)
        for (int k = c % BoardSize; k < std::min(BoardSize, c % BoardSize + w); ++k) stage.Height[CellIndex(k, r)] = z;
    }
    for (int n = 2; n <= 8; ++n) stage.Object[cell(random)] = static_cast<std::uint8_t>(n);
    int figure = cell(random);
    stage.Floor[figure] = fkGround;
    stage.Object[figure] = 1;
    return {figure % BoardSize, figure / BoardSize};
  }
};

TEST_F(WalkPathProperty, EveryProposedWalkReachesItsTargetOrFacesOneNoWalkCanEnter) {
  Game().WalkFrame = 1;
  std::mt19937 random(20261215);
  Play();
  int reached = 0, faced = 0, kept = 0, turned = 0;
  for (int board = 0; board < 60; ++board) {
    TPoint figure = RandomBoard(random);
    Map().NextStage = 1;
    Map().LoadStage();
    figure = At(1);  // a block drawn on the figure's cell gives way to the figure
    for (int t = 0; t < 8; ++t) {
      TPoint target{static_cast<int>(random() % BoardSize), static_cast<int>(random() % BoardSize)};
      Map().NextStage = 1;
      Map().LoadStage();
      SCOPED_TRACE(testing::Message() << "board " << board << " from (" << figure.X << ", " << figure.Y << ") to ("
                                      << target.X << ", " << target.Y << ")");
      std::string walk = Map().FindWalkPath(figure.X, figure.Y, target.X, target.Y);
      std::string old = OldWalk(figure, target);
      int distance = Distance(figure, target);
      std::string click = Map().ClickWalk(figure.X, figure.Y, target.X, target.Y);
      if (distance >= 0) {
        EXPECT_EQ(static_cast<int>(walk.size()), distance) << walk << ": a shortest walk";
        EXPECT_EQ(Played(walk), target) << walk;
        EXPECT_EQ(click, walk) << "a click on a cell she can reach walks there";
        ++reached;
      } else if (!walk.empty()) {
        // No walk enters the target: the walk leads up to it and its last step turns there.
        EXPECT_TRUE(Possible(figure, walk, false)) << walk;
        TPoint last = figure;
        for (std::size_t i = 0; i + 1 < walk.size(); ++i) last = Step(last, walk[i]);
        EXPECT_EQ(Played(walk.substr(0, walk.size() - 1)), last) << walk;
        EXPECT_EQ(std::abs(last.X - target.X) + std::abs(last.Y - target.Y), 1) << walk;
        // A click there plays the same walk and ends beside the target facing it: no step aside.
        ASSERT_EQ(click.size(), walk.size()) << click;
        EXPECT_EQ(click.substr(0, click.size() - 1), walk.substr(0, walk.size() - 1)) << click;
        EXPECT_EQ(Played(click), last) << click << ": no step after the walk";
        EXPECT_EQ(Figure().Facing, FacingOf(*DirectionOfDelta({target.X - last.X, target.Y - last.Y}))) << click;
        if (DirectionOfTurn(click.back())) ++turned;
        ++faced;
      }
      // Where the old judgement gave a walk the rules allow, the walk is the same one.
      Map().NextStage = 1;
      Map().LoadStage();
      if (!old.empty() && Possible(figure, old, distance < 0)) {
        EXPECT_EQ(walk, old);
        ++kept;
      }
    }
  }
  // The boards do exercise every kind of outcome.
  EXPECT_GT(reached, 50);
  EXPECT_GT(faced, 20);
  EXPECT_GT(turned, 10);
  EXPECT_GT(kept, 50);
}

}  // namespace
