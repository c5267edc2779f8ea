// The board view: where cells, objects and the figure are drawn, and which cell a point names.
#include <algorithm>

#include "TestStages.h"

#include "game/objects/Board.h"
#include "game/objects/Sprites.h"

namespace {

class ViewTest : public GameTest {
 protected:
  // Draws one frame and keeps its sprites.
  void DrawOnce() {
    Host().RecordSprites = true;
    Host().Sprites.clear();
    Frames(1);
  }
  // The sprites drawn with a given picture, in order.
  std::vector<TPoint> Drawn(const TRect& source) {
    std::vector<TPoint> points;
    for (const auto& sprite : Host().Sprites)
      if (sprite.Source == source) points.push_back({sprite.X, sprite.Y});
    return points;
  }
  // A cell's foot point for the current view, for things at rest.
  TPoint Foot(int col, int row) {
    TPoint box = CellBoxOrigin(Game(), col, row);
    return {box.X + 29, box.Y + 41};
  }
};

TEST_F(ViewTest, TheFigureStandsAtAFixedPointForBothScreenSizes) {
  for (bool high : {false, true}) {
    SCOPED_TRACE(high);
    session.Reset();
    Game().Options.HighResolution = high;
    SetStage({});
    Play();
    DrawOnce();
    ASSERT_EQ(At(1), (TPoint{8, 8}));
    auto figure = Drawn(sheet::Figure(0, 0));
    ASSERT_EQ(figure.size(), 1u);
    EXPECT_EQ(figure[0], (high ? TPoint{390, 302} : TPoint{330, 246}));
    EXPECT_EQ(CellBoxOrigin(Game(), 8, 8), (high ? TPoint{361, 281} : TPoint{301, 225}));
    EXPECT_EQ(Foot(8, 8), (high ? TPoint{390, 322} : TPoint{330, 266}));
  }
}

TEST_F(ViewTest, PointsNameTheCellWhoseDiamondHoldsThem) {
  SetStage({});
  Play();
  Frames(1);
  const std::pair<TPoint, TPoint> cases[] = {
      {{331, 239}, {8, 8}}, {{301, 225}, {8, 7}}, {{360, 225}, {9, 8}}, {{301, 252}, {7, 8}}, {{360, 252}, {8, 9}},
  };
  for (auto [point, cell] : cases) {
    SCOPED_TRACE(::testing::Message() << point.X << "," << point.Y);
    EXPECT_EQ(CellAtPoint(Game(), point.X, point.Y), cell);
  }
  for (int row = -2; row < 19; ++row)
    for (int col = -2; col < 19; ++col) {
      TPoint box = CellBoxOrigin(Game(), col, row);
      EXPECT_EQ(CellAtPoint(Game(), box.X + 30, box.Y + 14), (TPoint{col, row}));
    }
}

TEST_F(ViewTest, OffTheBoardIsWaterOneLevelDown) {
  SetStage({"@"});
  Play();
  DrawOnce();
  auto water = Drawn(sheet::FloorTile(fkWater, 0));
  TPoint off = Foot(-1, 0);
  EXPECT_NE(std::find(water.begin(), water.end(), TPoint{off.X, off.Y + 13}), water.end());
  EXPECT_GT(water.size(), 300u);
}

TEST_F(ViewTest, RaisedCellsStandAsColumnsWithTheirEdgesAboveTheGround) {
  SetStage({
      "..........",
      ".....1.2..",
      "..~.......",
  });
  Map().Stages[1].Height[CellIndex(2, 2)] = 2;
  Play();
  DrawOnce();
  // (5, 1) is higher than (5, 0): variant 1 on level 1 (and 2 for its right side);
  // at ground level variant 0.
  TPoint foot = Foot(5, 1);
  auto ground = Drawn(sheet::FloorTile(fkGround, 0));
  auto raised = Drawn(sheet::FloorTile(fkGround, 3));
  EXPECT_NE(std::find(ground.begin(), ground.end(), foot), ground.end());
  EXPECT_NE(std::find(raised.begin(), raised.end(), TPoint{foot.X, foot.Y - 13}), raised.end());
  // (7, 1) at height 2 is the wall it is to the figure: its tile on levels 1 and 2, over its
  // ground-level one.
  TPoint high = Foot(7, 1);
  EXPECT_NE(std::find(ground.begin(), ground.end(), high), ground.end());
  for (int level : {1, 2})
    EXPECT_NE(std::find(raised.begin(), raised.end(), TPoint{high.X, high.Y - 13 * level}), raised.end()) << level;
  EXPECT_EQ(std::find(raised.begin(), raised.end(), TPoint{high.X, high.Y - 39}), raised.end());
  // Water at height 2 (edges on both sides): a level below the ground as always, and its column
  // up to a face on level 1.
  TPoint pool = Foot(2, 2);
  auto water = Drawn(sheet::FloorTile(fkWater, 3));
  for (int level : {0, 1, 2})
    EXPECT_NE(std::find(water.begin(), water.end(), TPoint{pool.X, pool.Y + 13 - 13 * level}), water.end()) << level;
}

// Points in a fixed order (left to right, then top to bottom), for comparing what was drawn
// regardless of the drawing order.
std::vector<TPoint> Sorted(std::vector<TPoint> points) {
  std::sort(points.begin(), points.end(), [](TPoint a, TPoint b) { return a.X != b.X ? a.X < b.X : a.Y < b.Y; });
  return points;
}

TEST_F(ViewTest, PilesToiletsAndObjectsStandOnTheirCellsTopFace) {
  SetStage({"@o.PT"});
  Map().Stages[1].Floor[CellIndex(5, 0)] = fkToilet;
  Map().Stages[1].Height[CellIndex(5, 0)] = 1;
  Map().Stages[1].Object[CellIndex(6, 0)] = 3;
  Map().Stages[1].Height[CellIndex(6, 0)] = 1;
  Map().Stages[1].Floor[CellIndex(7, 0)] = fkPile;
  Map().Stages[1].Height[CellIndex(7, 0)] = 1;
  for (int col : {8, 9}) Map().Stages[1].Height[CellIndex(col, 0)] = 2;
  Map().Stages[1].Floor[CellIndex(8, 0)] = fkToilet;
  Map().Stages[1].Object[CellIndex(9, 0)] = 4;
  Play();
  DrawOnce();
  EXPECT_EQ(Sorted(Drawn(sheet::Toilet)), Sorted({{Foot(4, 0).X, Foot(4, 0).Y - 22},
                                                  {Foot(5, 0).X, Foot(5, 0).Y - 22 - 13},
                                                  {Foot(8, 0).X, Foot(8, 0).Y - 22 - 26}}));
  EXPECT_EQ(Sorted(Drawn(sheet::Pile(1))),
            Sorted({{Foot(3, 0).X, Foot(3, 0).Y - 18}, {Foot(7, 0).X, Foot(7, 0).Y - 18 - 13}}));
  // The block on ground stands 7 below an object's foot point, 20 above the cell's; one level (13)
  // higher per level.
  EXPECT_EQ(Sorted(Drawn(sheet::Block)), Sorted({{Foot(1, 0).X, Foot(1, 0).Y - 13},
                                                 {Foot(6, 0).X, Foot(6, 0).Y - 13 - 13},
                                                 {Foot(9, 0).X, Foot(9, 0).Y - 13 - 26}}));
  DrawOnce();
  EXPECT_EQ(Drawn(sheet::Pile(2)).size(), 2u) << "the piles move on with every drawn frame";
}

TEST_F(ViewTest, ABlockSlidingTowardRowMinusOneIsDrawnOnceOnItsWay) {
  SetStage({
      "...",
      "...",
      "...",
      ".o.",
      ".@.",
  });
  Play();
  Figure().Facing = 2;
  Host().Press(vk::Space);
  Frames(1);  // pushed: one tick of two into the move toward (1, 2)
  DrawOnce();
  ASSERT_TRUE(Block(2)->Moving);
  auto blocks = Drawn(sheet::Block);
  ASSERT_EQ(blocks.size(), 1u);
  // Two ticks of three toward row - 1: (-20, -9) from its cell, truncated.
  EXPECT_EQ(blocks[0], (TPoint{Foot(1, 3).X - 20, Foot(1, 3).Y - 13 - 9}));
}

TEST_F(ViewTest, TheViewScrollsWithTheWalkingFigure) {
  SetStage({});
  Play();
  Host().Hold(vk::Up);
  Frames(1);
  DrawOnce();  // the second tick of the move toward column + 1
  auto figure = Drawn(sheet::Figure(3, 1));
  ASSERT_EQ(figure.size(), 1u);
  EXPECT_EQ(figure[0], (TPoint{330, 246})) << "the figure keeps its place on screen";
  EXPECT_EQ(WalkOffset(Figure()), (TPoint{20, -9}));
  auto tiles = Drawn(sheet::FloorTile(fkGround, 0));
  TPoint box = CellBoxOrigin(Game(), 8, 8);
  EXPECT_NE(std::find(tiles.begin(), tiles.end(), TPoint{box.X + 29 - 10, box.Y + 41 + 4}), tiles.end())
      << "the board is drawn one tick further: the view origin stays, the floor scrolls by (-10, +4)";
}

// The editor (and only the editor) numbers the heights above 1, on their cells' top faces.
TEST_F(ViewTest, TheEditorNumbersCellsAboveLevelOneAndPlayDrawsAsBefore) {
  const std::vector<std::string_view> rows = {
      "@.......",
      "23456789",
      "1.......",
      "~~......",
  };
  auto isDigit = [](const TRect& source) {
    for (int n = 0; n < 10; ++n)
      if (source == sheet::HeightDigit(n)) return true;
    return false;
  };
  auto board = [&](bool keepDigits) {
    std::vector<THeadlessHost::TSprite> kept;
    for (const auto& sprite : Host().Sprites) {
      bool pointer = sprite.Source == sheet::FlatBox || sprite.Source == sheet::WireBox ||
                     sprite.Source == sheet::Pointer(0) || sprite.Source == sheet::Pointer(1);
      if (!pointer && (keepDigits || !isDigit(sprite.Source))) kept.push_back(sprite);
    }
    return kept;
  };
  std::vector<THeadlessHost::TSprite> frames[2];
  for (int edit : {0, 1}) {
    Game().Options.EditMode = static_cast<std::uint8_t>(edit);
    SetStage(rows);
    Map().Stages[1].Height[CellIndex(0, 3)] = 4;             // water raised to 4: its face lies a level lower
    Map().Stages[1].Floor[CellIndex(1, 3)] = fkFilledWater;  // on top of its column of 3, a level lower
    Map().Stages[1].Height[CellIndex(1, 3)] = 3;
    Play();
    Host().MovePointer({0, 0});  // the hover box is off the board
    DrawOnce();
    frames[edit] = board(edit);
  }
  Game().Options.EditMode = 0;
  std::vector<THeadlessHost::TSprite> numbers, others;
  for (const auto& sprite : frames[1]) (isDigit(sprite.Source) ? numbers : others).push_back(sprite);
  for (const auto& sprite : frames[0]) EXPECT_FALSE(isDigit(sprite.Source)) << "play shows no numbers";
  ASSERT_EQ(frames[0].size(), others.size()) << "besides the numbers, the same pictures";
  for (std::size_t i = 0; i < others.size(); ++i) {
    const auto &a = frames[0][i], &b = others[i];
    ASSERT_TRUE(a.X == b.X && a.Y == b.Y && a.Exact == b.Exact && a.Source == b.Source) << "picture " << i;
  }

  struct Case {
    TPoint cell;
    int height;
    int drop;  // water's face lies a level lower
    int lift;  // the top of the cell's column
  };
  std::vector<Case> cases;
  for (int col = 0; col < 8; ++col) cases.push_back({{col, 1}, col + 2, 0, 13 * (col + 2)});
  cases.push_back({{0, 3}, 4, 13, 52});
  cases.push_back({{1, 3}, 3, 13, 39});
  ASSERT_EQ(numbers.size(), cases.size()) << "one number per cell above level 1, none for levels 0 and 1";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    TPoint box = CellBoxOrigin(Game(), c.cell.X, c.cell.Y);
    bool found = false;
    for (const auto& sprite : numbers)
      found = found || (sprite.Source == sheet::HeightDigit(c.height) && sprite.Exact && sprite.X == box.X + 30 - 4 &&
                        sprite.Y == box.Y + 14 + c.drop - c.lift - 5);
    EXPECT_TRUE(found) << "centred on the face that is drawn";
  }
}

}  // namespace
