// The overview held on Tab: the whole board with the counters instead of the view around the figure.
#include "TestStages.h"

#include <algorithm>

#include "game/core/Texts.h"
#include "game/objects/Board.h"
#include "game/objects/Overview.h"
#include "game/objects/Sprites.h"

namespace {

// Checks the whole-board picture by reading back what the host recorded for a frame: rectangles,
// sprites, printed texts and the rectangle count. SetUp starts a small stage with a goal and turns
// sprite recording on. A test sets the Tab key, calls Clear and runs one frame, so that Printed
// and SpriteDrawn search that frame alone. The layout test at the end needs no running game and
// checks only the geometry.
class OverviewTest : public GameTest {
 protected:
  void SetUp() override {
    SetStage({"@.o.T", ".##..", "....."});
    Play();
    Host().RecordSprites = true;
  }
  void Clear() {
    Host().Sprites.clear();
    Host().Rects.clear();
    Host().Printed.clear();
    Host().RectCount = 0;
  }
  bool Printed(const std::string& text) {
    return std::any_of(Host().Printed.begin(), Host().Printed.end(), [&](const auto& p) { return p.Text == text; });
  }
  bool SpriteDrawn(const TRect& source) {
    return std::any_of(Host().Sprites.begin(), Host().Sprites.end(), [&](const auto& s) { return s.Source == source; });
  }
};

TEST_F(OverviewTest, DrawnOnlyWhileTabIsHeld) {
  Game().System.Counters = {12, 3, 1, 2};
  const std::string counters = Wansung("걸음 12  밀기 3  되돌리기 1  힌트 2");
  EXPECT_EQ(CountersLine(Game().System.Counters), counters);

  Frames(1);
  EXPECT_EQ(Host().RectCount, 0) << "no overview without Tab";
  EXPECT_FALSE(Printed(counters));

  Host().Hold(vk::Tab);
  Clear();
  Frames(1);
  // The stage text has three short rows, but the board is always 17 by 17: 289 diamonds, and the
  // sea's rectangle makes the count larger still.
  EXPECT_GT(Host().RectCount, 17 * 17) << "a diamond for every cell";
  ASSERT_FALSE(Host().Rects.empty());
  EXPECT_EQ(Host().Rects.front().Area, (TRect{0, 0, 640, 480})) << "the sea under the board first";
  EXPECT_TRUE(Printed(counters));
  EXPECT_TRUE(SpriteDrawn(sheet::Toilet)) << "the goal";
  const TPerson& figure = Figure();
  EXPECT_TRUE(SpriteDrawn(Game().System.FigureFrames[static_cast<std::size_t>(figure.FrameIndex())])) << "the figure";
  const auto& sprites = Host().Sprites;
  // The last sprite drawn lies on top, so the overview cannot cover the caption bar.
  EXPECT_EQ(sprites.back().Source, sheet::CaptionBar) << "the caption and the maker line are kept";
  // Clear leaves Presented alone, so this counts both frames run so far, one picture each.
  EXPECT_EQ(Host().Presented.size(), 2u);

  Host().Release(vk::Tab);
  Clear();
  Frames(1);
  EXPECT_EQ(Host().RectCount, 0) << "back to the view around the figure";
  EXPECT_FALSE(Printed(counters));
}

// Tab down and up again between two frames shows the overview for one frame.
TEST_F(OverviewTest, ATabShorterThanAFrameShowsItOnce) {
  Frames(1);
  Host().Hold(vk::Tab);
  // The key is already up when the frame runs, so the frame must go by the press and not by the
  // key's present state.
  Host().Release(vk::Tab);
  Clear();
  Frames(1);
  EXPECT_GT(Host().RectCount, 17 * 17);
  // The second frame shows that the short press was used up by the first.
  Clear();
  Frames(1);
  EXPECT_EQ(Host().RectCount, 0);
}

TEST_F(OverviewTest, TheFigureWalksWhileTheOverviewIsShownButClicksAreNotTaken) {
  Host().Hold(vk::Tab);
  Frames(1);
  TPoint box = CellBoxOrigin(Game(), 0, 1);  // the view of the first frame, now hidden
  Host().MovePointer({box.X + 30, box.Y + 14});
  Host().Press(vk::LButton);
  Frames(1);
  EXPECT_EQ(Game().System.ReplayOn, 0) << "a click on a board that is not shown walks nowhere";
  Host().Hold(vk::Up);
  Frames(2 * Game().WalkFrame + 2);
  Host().Release(vk::Up);
  EXPECT_GT(Figure().Col, 0) << "the keys still play";
}

TEST(OverviewLayoutTest, TheWholeBoardFitsBetweenTheCaptionAndTheCounters) {
  for (auto [width, height] : {std::pair{640, 480}, std::pair{800, 600}}) {
    SCOPED_TRACE(width);
    TOverviewLayout layout = OverviewLayout(width, height);
    // The four corner cells are the outermost points of a diamond-shaped board, so if they fit,
    // the cells between them fit too.
    for (int col : {0, 16})
      for (int row : {0, 16}) {
        TPoint p = OverviewCell(layout, col, row);
        EXPECT_GE(p.X - layout.HalfWidth, 0);
        EXPECT_LE(p.X + layout.HalfWidth, width);
        EXPECT_GE(p.Y - layout.HalfHeight - layout.Rise, 45) << "below the caption bar";
        EXPECT_LE(p.Y + layout.HalfHeight + layout.Rise, height - 60) << "above the counters";
      }
    // Cell 8 is the middle of 0 to 16.
    EXPECT_EQ(OverviewCell(layout, 8, 8), layout.Centre);
    // Neighbours meet edge to edge: a column step goes up and right by half a diamond.
    TPoint a = OverviewCell(layout, 3, 5), b = OverviewCell(layout, 4, 5);
    EXPECT_EQ(b.X - a.X, layout.HalfWidth);
    EXPECT_EQ(b.Y - a.Y, -layout.HalfHeight);
  }
}

}  // namespace
