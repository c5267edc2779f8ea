// The overview on real surfaces: the filled diamonds reach the screen at every depth.
#include <gtest/gtest.h>

#include "game/core/Keys.h"
#include "game/host/MemoryHost.h"
#include "game/objects/Overview.h"

namespace {

using platform::PixelLayout;

constexpr std::uint32_t Sea = 0x007A3A1C;  // RGB(28, 58, 122)

// Whether two colours are within the error of the layout's channel widths.
bool Near(std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift <= 16; shift += 8) {
    int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d < -12 || d > 12) return false;
  }
  return true;
}

TEST(OverviewPixelTest, TabShowsTheBoardMapAndLettingGoShowsTheViewAgain) {
  for (PixelLayout layout : {PixelLayout::Rgb32, PixelLayout::Rgb565, PixelLayout::Palette8}) {
    SCOPED_TRACE(platform::LayoutName(layout));
    THeadlessSession session([layout] { return std::make_unique<TMemoryHost>(true, layout); });
    TGame& game = session.Game();
    game.Options.FullScreen = 1;
    game.SelectedLevel = 0;
    TStageRecord& stage = game.Map.Stages[1];
    stage.Floor.fill(fkGround);
    stage.Object[CellIndex(8, 8)] = 1;
    session.Start();
    auto& host = static_cast<TMemoryHost&>(session.Host());
    host.FrameCount = 0;
    session.RunFrames(1);
    const std::uint32_t corner = host.ShownColour(2, 100);
    EXPECT_FALSE(Near(corner, Sea)) << "the board's own sea";

    host.Hold(vk::Tab);
    session.RunFrames(1);
    EXPECT_TRUE(Near(host.ShownColour(2, 100), Sea)) << std::hex << host.ShownColour(2, 100);
    // A ground cell away from the figure: its top face in the ground's colour.
    TPoint p = OverviewCell(OverviewLayout(640, 480), 2, 14);
    std::uint32_t ground = host.ShownColour(p.X, p.Y);
    EXPECT_TRUE(Near(ground, 0x0082B6D6) || Near(ground, 0x008CC0E0)) << std::hex << ground;

    host.Release(vk::Tab);
    session.RunFrames(1);
    EXPECT_EQ(host.ShownColour(2, 100), corner);
  }
}

}  // namespace
