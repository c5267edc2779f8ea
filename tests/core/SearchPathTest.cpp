// The breadth-first walk search and the figure's walk path on the board.
#include "TestStages.h"

#include "game/core/SrchPath.h"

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
      {{0, 0}, {2, 2}, "8866"},
      {{2, 2}, {0, 0}, "4422"},
      {{5, 5}, {8, 3}, "44888"},
      {{4, 4}, {4, 4}, ""},
      {{16, 16}, {16, 15}, "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digits);
    EXPECT_EQ(PathOn({}, c.start, c.target), c.digits);
  }
}

TEST(SearchPathTest, WalksAroundBlockedCells) {
  EXPECT_EQ(PathOn({{1, 0}, {1, 1}}, {0, 0}, {2, 0}), "668844");
}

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

}  // namespace
