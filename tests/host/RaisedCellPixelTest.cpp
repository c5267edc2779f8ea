// Cells above level 1 on real surfaces: their columns reach the screen at every depth.
#include <gtest/gtest.h>

#include "game/host/MemoryHost.h"
#include "game/objects/Board.h"

namespace {

using platform::PixelLayout;

// The colours shown over a cell's face and the four levels above it, with the cell at `height`.
std::vector<std::uint32_t> ShownAbove(PixelLayout layout, int height) {
  THeadlessSession session([layout] { return std::make_unique<TMemoryHost>(true, layout); });
  TGame& game = session.Game();
  game.Options.FullScreen = 1;
  game.SelectedLevel = 0;
  TStageRecord& stage = game.Map.Stages[1];
  stage.Floor.fill(fkGround);
  stage.Object[CellIndex(8, 8)] = 1;
  stage.Height[CellIndex(10, 6)] = static_cast<std::uint8_t>(height);
  session.Start();
  auto& host = static_cast<TMemoryHost&>(session.Host());
  host.FrameCount = 0;
  session.RunFrames(1);
  const TPoint box = CellBoxOrigin(game, 10, 6);
  std::vector<std::uint32_t> colours;
  for (int y = box.Y - 4 * 13; y < box.Y + 28; ++y)
    for (int x = box.X + 10; x < box.X + 50; ++x) colours.push_back(host.ShownColour(x, y));
  return colours;
}

TEST(RaisedCellPixelTest, ACellAboveLevelOneShowsAsAColumn) {
  for (PixelLayout layout : {PixelLayout::Rgb32, PixelLayout::Rgb565, PixelLayout::Palette8}) {
    SCOPED_TRACE(platform::LayoutName(layout));
    const std::vector<std::uint32_t> flat = ShownAbove(layout, 0), high = ShownAbove(layout, 4);
    ASSERT_EQ(flat.size(), high.size());
    int changed = 0;
    for (std::size_t i = 0; i < flat.size(); ++i) changed += flat[i] != high[i] ? 1 : 0;
    EXPECT_GT(changed, static_cast<int>(flat.size()) / 3) << "the column stands where the flat ground was";
  }
}

}  // namespace
