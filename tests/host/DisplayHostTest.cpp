// The display side of the game window: set-up, pixel kinds, plotters, sprite
// clipping, text, presentation and lost surfaces, on real surfaces in memory.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/core/Errors.h"
#include "game/core/Keys.h"
#include "game/core/Texts.h"
#include "game/host/MemoryHost.h"
#include "game/objects/Board.h"
#include "game/objects/Sprites.h"
#include "game/objects/System.h"

namespace {

using platform::PixelLayout;

// Ground everywhere except a 3 by 3 patch of floor kinds, a raised strip and three objects, so one
// frame shows many different pictures. Other heights and objects stay 0 from the empty braces.
TStageRecord TestStage() {
  TStageRecord stage{};
  stage.Floor.fill(fkGround);
  const std::uint8_t kinds[] = {fkGrass,       fkPlanks, fkCobbles, fkGround, fkWater,
                                fkFilledWater, fkMarked, fkPile,    fkToilet};
  // The patch fills row by row: i = 5 gives column 6 + 5 % 3 = 8 and row 6 + 5 / 3 = 7, so filled
  // water lies at (8, 7).
  for (int i = 0; i < 9; ++i) stage.Floor[CellIndex(6 + i % 3, 6 + i / 3)] = kinds[i];
  for (int col = 10; col < 13; ++col) stage.Height[CellIndex(col, 7)] = 1;
  stage.Object[CellIndex(8, 10)] = 1;
  stage.Object[CellIndex(9, 10)] = 2;
  stage.Object[CellIndex(10, 9)] = 3;
  SetMakerString(stage, "Kestrum");
  return stage;
}

class DisplayHostTest : public ::testing::Test {
 protected:
  // Starts the test stage on a memory host.
  TMemoryHost& Start(bool fullScreen, PixelLayout layout, bool high = false) {
    // The old session has to go first: the assignment alone would build the new one while the old
    // still lived, and both would share the global screen size, pixel size and plotters.
    // References from an earlier Start are dead from here on.
    session.reset();
    session = std::make_unique<THeadlessSession>([=] { return std::make_unique<TMemoryHost>(fullScreen, layout); });
    session->Game().Options.HighResolution = high;
    session->Game().Options.FullScreen = fullScreen;
    session->Game().SelectedLevel = 0;
    session->Map().Stages[1] = TestStage();
    session->Start();
    return Host();
  }
  // The cast is unchecked, so it holds only for a session whose factory makes a TMemoryHost, as
  // the one in Start does.
  TMemoryHost& Host() { return static_cast<TMemoryHost&>(session->Host()); }
  std::unique_ptr<THeadlessSession> session;
};

TEST(PixelKindTest, FromDepthAndRedMask) {
  struct Case {
    int bytes;
    std::uint32_t red;
    TPixelKind kind;
  };
  // With equal byte counts the red mask decides: 0xF800 is five bits from bit 11, hence 565, and
  // 0x7C00 five bits from bit 10, hence 555. Four bytes give pkRgb32 even with the mask that makes
  // three bytes pkBgr24.
  const Case cases[] = {{1, 0, pkPalette8},     {2, 0xF800, pkRgb565},  {2, 0x7C00, pkRgb555},  {2, 0x001F, pkBgr565},
                        {2, 0x0F00, pkOther},   {3, 0xFF0000, pkRgb24}, {3, 0x0000FF, pkBgr24}, {3, 0x00FF00, pkOther},
                        {4, 0x0000FF, pkRgb32}, {0, 0, pkOther},        {5, 0xFF0000, pkOther}};
  for (const Case& c : cases) EXPECT_EQ(PixelKindFor(c.bytes, c.red), c.kind) << c.bytes << " " << c.red;
  EXPECT_EQ(ImageName("Vimb", 1), "Vimb1");
}

TEST_F(DisplayHostTest, EveryFullScreenDepthGivesItsPixelKind) {
  const std::pair<PixelLayout, TPixelKind> cases[] = {
      {PixelLayout::Palette8, pkPalette8}, {PixelLayout::Rgb565, pkRgb565}, {PixelLayout::Rgb555, pkRgb555},
      {PixelLayout::Bgr565, pkBgr565},     {PixelLayout::Rgb24, pkRgb24},   {PixelLayout::Bgr24, pkBgr24},
      {PixelLayout::Rgb32, pkRgb32}};
  for (auto [layout, kind] : cases) {
    SCOPED_TRACE(static_cast<int>(layout));
    TMemoryHost& host = Start(true, layout);
    EXPECT_EQ(host.Display().PixelKind, kind);
    // Comparing the two conditions checks both ways: a palette on 8 bits, and none on the other
    // layouts.
    EXPECT_EQ(host.Display().Palette != nullptr, layout == PixelLayout::Palette8);
  }
}

TEST_F(DisplayHostTest, AWindowTakesTheDesktopsDepthAndNoPalette) {
  // A value that differs from the display's, so the 2 expected below can only come from the set-up
  // reading the desktop's depth.
  BytesPerPixel = 4;
  TMemoryHost& host = Start(false, PixelLayout::Rgb565);
  EXPECT_EQ(BytesPerPixel, 2);
  EXPECT_EQ(host.Display().PixelKind, pkRgb565);
  TMemoryHost& eight = Start(false, PixelLayout::Palette8);
  EXPECT_EQ(eight.Display().PixelKind, pkPalette8);
  EXPECT_EQ(eight.Display().Palette, nullptr);
}

TEST_F(DisplayHostTest, AFullScreenModeTheDisplayLacksFailsWithTheModeText) {
  session = std::make_unique<THeadlessSession>();
  platform::HWND window = platform::CreateMemoryWindow(700, 480);
  try {
    ScreenWidth = 700;  // no such mode; the text names the mode asked for
    // Display and host live inside the try block, so both are destroyed before the window they
    // use, whether or not SetUp throws.
    platform::Display display(1024, 768, PixelLayout::Rgb32);
    TDirectDrawHost host(display, window);
    // Two bytes appear as 16bit in the text although the display itself has 32 bits, so the text
    // follows the request.
    BytesPerPixel = 2;
    host.SetUp(true);
    // This records a failure without leaving the function, so the window is still destroyed below.
    ADD_FAILURE() << "no error";
  } catch (const TGameError& error) {
    std::string text = error.what();
    // rfind with start 0 can only match at the beginning, so this is a prefix test; whatever
    // follows the colon is not compared.
    EXPECT_EQ(text.rfind("700 x 480 x 16bit 모드 실패 : ", 0), 0u) << text;
  }
  platform::DestroyWindow(window);  // on the error's path too
}

TEST_F(DisplayHostTest, PlottersPackColoursForEveryPixelKind) {
  struct Case {
    PixelLayout layout;
    std::uint32_t red, white, green, blue;
  };
  // The colours plotted below are 0x00BBGGRR, so 0x000000FF is red. In Rgb565 its 255 becomes 31
  // in the top five bits, 31 << 11 = 0xF800; in Bgr565 the same 31 stays at the bottom as 0x001F.
  const Case cases[] = {
      {PixelLayout::Rgb565, 0xF800, 0xFFFF, 0x07E0, 0x001F},
      {PixelLayout::Rgb555, 0x7C00, 0x7FFF, 0x03E0, 0x001F},
      {PixelLayout::Bgr565, 0x001F, 0xFFFF, 0x07E0, 0xF800},
      {PixelLayout::Rgb24, 0xFF0000, 0xFFFFFF, 0x00FF00, 0x0000FF},
      {PixelLayout::Bgr24, 0x0000FF, 0xFFFFFF, 0x00FF00, 0xFF0000},
      {PixelLayout::Rgb32, 0xFF0000, 0xFFFFFF, 0x00FF00, 0x0000FF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.layout));
    TDirectDrawHost& host = Start(true, c.layout).Display();
    // The plotters are static and take no surface: they write to the one locked here, so plotting
    // has to stay between lock and unlock.
    host.LockBackSurface();
    TDirectDrawHost::PlotPixelRgb(0, 0, 0x000000FF);
    TDirectDrawHost::PlotPixelRgb(1, 0, 0x00FFFFFF);
    TDirectDrawHost::PlotPixelRgb(2, 0, 0x0000FF00);
    TDirectDrawHost::PlotPixelRgb(3, 0, 0x00FF0000);
    // One step past the right edge, then one above the top. Both must be dropped, not moved to the
    // nearest edge; the reads of (ScreenWidth - 1, 5) and (5, 0) below would show that.
    TDirectDrawHost::PlotPixelRgb(ScreenWidth, 5, 0x00FFFFFF);
    TDirectDrawHost::PlotPixelRgb(5, -1, 0x00FFFFFF);
    host.UnlockBackSurface();
    platform::DirectDrawSurface* back = host.BackSurface;
    EXPECT_EQ(back->PixelValue(0, 0), c.red);
    EXPECT_EQ(back->PixelValue(1, 0), c.white);
    EXPECT_EQ(back->PixelValue(2, 0), c.green);
    EXPECT_EQ(back->PixelValue(3, 0), c.blue);
    EXPECT_EQ(back->PixelValue(ScreenWidth - 1, 5), 0u);
    EXPECT_EQ(back->PixelValue(5, 0), 0u);
  }
  TDirectDrawHost& eight = Start(true, PixelLayout::Palette8).Display();
  eight.LockBackSurface();
  // On 8 bits the value is a palette index cut to its low byte, 0x1234 to 0x34. PlotPixelRgb
  // writes nothing here, so its pixel keeps the 0 it had.
  TDirectDrawHost::PlotPixel8(4, 0, 0x1234);
  TDirectDrawHost::PlotPixelRgb(5, 0, 0x00FFFFFF);
  eight.UnlockBackSurface();
  TDirectDrawHost::PlotPixel8(6, 0, 0x12);  // not locked: nothing
  EXPECT_EQ(eight.BackSurface->PixelValue(4, 0), 0x34u);
  EXPECT_EQ(eight.BackSurface->PixelValue(5, 0), 0u);
  EXPECT_EQ(eight.BackSurface->PixelValue(6, 0), 0u);
}

TEST_F(DisplayHostTest, SpritesAreClippedByTheGameItself) {
  TDirectDrawHost& host = Start(true, PixelLayout::Rgb32).Display();
  platform::DirectDrawSurface* back = host.BackSurface;
  platform::DirectDrawSurface* sheet = host.Images[1];
  const TRect tile = sheet::FloorTile(0, 0);
  host.FillBackSurface(0);
  host.DrawSprite(30, 45, false, tile, 1);  // foot point (30, 45): the whole tile at (0, 0)
  for (int y = 0; y < 45; ++y) {
    for (int x = 0; x < 60; ++x) {
      std::uint32_t source = sheet->PixelValue(tile.Left + x, tile.Top + y);
      // Value 0 is the sheet's colour key: such pixels are not copied and keep the fill, so only
      // the others must match the sheet.
      if (source != 0) {
        ASSERT_EQ(back->PixelValue(x, y), source) << x << "," << y;
      }
    }
  }
  host.FillBackSurface(0);
  // The foot point lies 30 columns from the tile's left edge and at its bottom, so the tile starts
  // at ScreenWidth - 40 and covers rows 55 to 99; its last 20 columns fall off the screen.
  host.DrawSprite(ScreenWidth - 10, 100, false, tile, 1);  // cut at the right edge: 40 columns
  bool any = false;
  for (int y = 55; y < 100; ++y)
    for (int x = ScreenWidth - 40; x < ScreenWidth; ++x) any |= back->PixelValue(x, y) != 0;
  EXPECT_TRUE(any);
  host.FillBackSurface(0);
  host.DrawSprite(-200, -300, false, tile, 1);  // wholly outside: nothing, no error
  host.DrawSprite(ScreenWidth + 100, 50, true, tile, 1);
  host.DrawSprite(10, 10, true, tile, 7);  // no such surface
  // Every seventh pixel is enough: a 60 by 45 tile on the screen would span at least 8 by 6 of
  // these points.
  for (int y = 0; y < ScreenHeight; y += 7)
    for (int x = 0; x < ScreenWidth; x += 7) ASSERT_EQ(back->PixelValue(x, y), 0u);
}

// Colour distance allowed between depths: 8 bits match the sheet's own palette
// exactly; 16 bits keep 5 or 6 bits per channel.
int Distance(std::uint32_t a, std::uint32_t b) {
  // The result is the largest difference of one channel, not the sum: 0x102030 against 0x122A31
  // gives 10. The casts to int come before the subtraction because an unsigned difference would
  // wrap round.
  int d = 0;
  for (int shift : {0, 8, 16})
    d = std::max(d, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return d;
}

TEST_F(DisplayHostTest, TheSameFrameAtEveryDepthLooksTheSame) {
  std::vector<std::uint32_t> reference;
  // Rgb32 has to stay first: the first pass fills the reference, and its full 8 bits per channel
  // make it the picture the others are measured against.
  for (PixelLayout layout : {PixelLayout::Rgb32, PixelLayout::Rgb24, PixelLayout::Bgr24, PixelLayout::Rgb565,
                             PixelLayout::Rgb555, PixelLayout::Bgr565, PixelLayout::Palette8}) {
    SCOPED_TRACE(static_cast<int>(layout));
    TMemoryHost& host = Start(true, layout);
    session->RunFrames(1);
    std::vector<std::uint32_t> shown;
    for (int y = 0; y < ScreenHeight; ++y)
      for (int x = 0; x < ScreenWidth; ++x) shown.push_back(host.ShownColour(x, y));
    if (reference.empty()) {
      reference = shown;
      continue;
    }
    // A five-bit channel moves in steps of 8, so cutting a value down shifts it by at most 7, as
    // 255 to 248.
    int limit = platform::BytesPerPixel(layout) == 2 ? 8 : 2;
    int worst = 0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      int d = Distance(shown[i], reference[i]);
      worst = std::max(worst, d);
      differing += d > limit;
    }
    // Shaded text rows are matched to the nearest palette colour on 8 bits.
    std::size_t allowed = layout == PixelLayout::Palette8 ? 3000 : 0;
    EXPECT_LE(differing, allowed) << "worst " << worst;
  }
}

// Filled water is a stone sunk flush with the water; the block stands a level above the ground.
// Seen on the screen at every depth, the two differ in height and in colour.
TEST_F(DisplayHostTest, FilledWaterAndTheBlockDifferClearlyAtEveryDepth) {
  const TPoint sunk{6, 9}, block{10, 7};
  // The two records differ only in the sunk and block cells, so a pixel that changes between the
  // frames comes from one of those.
  auto stage = [&](bool filled) {
    TStageRecord record{};
    record.Floor.fill(fkGround);
    record.Object[CellIndex(8, 8)] = 1;
    record.Floor[CellIndex(sunk.X, sunk.Y)] = filled ? fkFilledWater : fkWater;
    if (filled) record.Object[CellIndex(block.X, block.Y)] = 2;
    return record;
  };
  for (PixelLayout layout : {PixelLayout::Palette8, PixelLayout::Rgb565, PixelLayout::Rgb24, PixelLayout::Rgb32}) {
    SCOPED_TRACE(platform::BytesPerPixel(layout) * 8);
    // Two frames: water and an empty cell, then filled water and a block on that cell.
    std::vector<std::uint32_t> frames[2];
    for (int filled : {0, 1}) {
      // Start cannot be used here because it puts in TestStage. The reset comes first for the same
      // reason as there.
      session.reset();
      session = std::make_unique<THeadlessSession>([=] { return std::make_unique<TMemoryHost>(true, layout); });
      session->Game().Options.HighResolution = false;
      session->Game().Options.FullScreen = 1;
      session->Game().SelectedLevel = 0;
      session->Map().Stages[1] = stage(filled);
      session->Start();
      session->RunFrames(1);
      for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) frames[filled].push_back(Host().ShownColour(x, y));
    }
    // The index must follow the order in which the frames were filled, row by row: at width 640,
    // (5, 2) is 2 * 640 + 5 = 1285.
    auto at = [&](int f, int x, int y) { return frames[f][static_cast<std::size_t>(y) * ScreenWidth + x]; };
    auto differs = [&](int x, int y) { return at(0, x, y) != at(1, x, y); };
    // Sums the channels of 0x00BBGGRR colours and divides only when asked. With no pixels added
    // the means are not numbers, so Count is asserted before they are used.
    struct TMean {
      double R = 0, G = 0, B = 0;
      int Count = 0;
      void Add(std::uint32_t c) { R += c & 0xFF, G += (c >> 8) & 0xFF, B += (c >> 16) & 0xFF, ++Count; }
      double Luma() const { return (0.3 * R + 0.59 * G + 0.11 * B) / Count; }
      double BlueOverRed() const { return (B - R) / Count; }
    };

    // The filled water against the water: nothing of it shows above the water's face, a level below
    // the ground's (the box corner is the ground face's top left).
    TPoint box = CellBoxOrigin(session->Game(), sunk.X, sunk.Y);
    TMean stone;
    int aboveWater = 0;
    for (int y = box.Y - 30; y < box.Y + 42; ++y)
      for (int x = box.X; x < box.X + 60; ++x) {
        if (!differs(x, y)) continue;
        // A level is 13 pixels high on the screen, so the water's face begins at box.Y + 13 and a
        // change above that row would mean the stone sticks out.
        if (y < box.Y + 13)
          ++aboveWater;
        else
          stone.Add(at(1, x, y));
      }
    EXPECT_EQ(aboveWater, 0) << "the stone lies no higher than the water";
    ASSERT_GT(stone.Count, 150) << "and it can be seen";

    // The block: its top face begins a level above the ground face, two levels above the stone's.
    box = CellBoxOrigin(session->Game(), block.X, block.Y);
    // The scan runs down the middle column and stops at the first changed row. With box.Y = 200
    // that should be 187, give or take one; top stays -1 if nothing changed.
    int top = -1;
    for (int y = box.Y - 30; y < box.Y + 42 && top < 0; ++y)
      if (differs(box.X + 29, y)) top = y;
    EXPECT_NEAR(top, box.Y - 13, 1);
    TMean face;
    // Samples a diamond inside the block's top face, centred at (box.X + 29, box.Y + 1). The whole
    // 60 by 28 face would be below 60 * 14; 60 * 11 keeps the samples off its edges.
    for (int y = box.Y - 13 + 4; y < box.Y - 13 + 24; ++y)
      for (int x = box.X + 10; x < box.X + 50; ++x)
        if (std::abs(x - (box.X + 29)) * 28 + std::abs(y - (box.Y - 13 + 14)) * 60 < 60 * 11) face.Add(at(1, x, y));
    ASSERT_GT(face.Count, 100);
    EXPECT_LT(stone.Luma(), face.Luma() - 30) << "the sunken stone is clearly darker than the block";
    EXPECT_GT(stone.BlueOverRed(), face.BlueOverRed() + 20) << "and wet";
  }
}

TEST_F(DisplayHostTest, TextIsDrawnInTheNearestPaletteColourOn8Bits) {
  TDirectDrawHost& host = Start(true, PixelLayout::Palette8).Display();
  host.FillBackSurface(0);
  host.PrintText(100, 100, "II", false, 0x00FFFFFF);
  platform::DirectDrawSurface* back = host.BackSurface;
  // The surface holds palette indices, so the text's pixels are compared with the index nearest to
  // white and not with a colour.
  std::uint32_t white = back->Colours().Match(0x00FFFFFF);
  int lit = 0;
  for (int y = 100; y < 116; ++y)
    for (int x = 100; x < 116; ++x)
      if (back->PixelValue(x, y) != 0) {
        ++lit;
        EXPECT_EQ(back->PixelValue(x, y), white);
      }
  EXPECT_GT(lit, 10);
  EXPECT_FALSE(host.Locked);
}

TEST_F(DisplayHostTest, LostSurfacesAreRestoredAndTheSheetReloaded) {
  auto secondFrame = [&](bool lose) {
    TMemoryHost& host = Start(true, PixelLayout::Rgb565);
    session->RunFrames(1);
    // The loss between the two frames is all that sets the runs apart. Restoring a DirectDraw
    // surface brings back its memory but not its pixels, so equal pictures need the sheet to be
    // loaded again.
    if (lose) host.Screen().LoseSurfaces();
    session->RunFrames(1);
    EXPECT_EQ(host.Display().Images[1]->IsLost(), platform::DD_OK);
    std::vector<std::uint32_t> shown;
    for (int y = 0; y < ScreenHeight; ++y)
      for (int x = 0; x < ScreenWidth; ++x) shown.push_back(host.ShownColour(x, y));
    return shown;
  };
  std::vector<std::uint32_t> plain = secondFrame(false);
  EXPECT_EQ(secondFrame(true), plain);
}

TEST_F(DisplayHostTest, ARestoreThatFailsGivesTheFrameUp) {
  TMemoryHost& host = Start(true, PixelLayout::Rgb32);
  // Restoring is forbidden before the loss, so none of the three frames can bring the surfaces
  // back.
  host.Screen().SetRestoreAllowed(false);
  host.Screen().LoseSurfaces();
  session->RunFrames(3);  // must come back
  host.Screen().SetRestoreAllowed(true);
  session->RunFrames(1);
  EXPECT_EQ(host.Display().PrimarySurface->IsLost(), platform::DD_OK);
}

TEST_F(DisplayHostTest, AZoomShowsTheCentreStretched) {
  TMemoryHost& host = Start(true, PixelLayout::Rgb32);
  session->RunFrames(1);
  TDirectDrawHost& display = host.Display();
  display.FillBackSurface(0);
  // Half of 640 by 480, centred, so it is shown at scale 2. The source pixel (320, 240) lands at
  // (320 - 160) * 2 = 320 and (240 - 120) * 2 = 240 and covers two pixels each way, up to (321,
  // 241).
  TRect half{160, 120, 480, 360};
  // Mark the centre pixel of the back surface and present the half-size rectangle.
  display.LockBackSurface();
  TDirectDrawHost::PlotPixelRgb(320, 240, 0x00FFFFFF);
  display.UnlockBackSurface();
  display.PresentFrame(&half);
  EXPECT_EQ(host.ShownColour(320, 240), 0x00FFFFFFu);
  EXPECT_EQ(host.ShownColour(321, 241), 0x00FFFFFFu) << "stretched twice";
  TRect empty{320, 240, 320, 240};
  display.PresentFrame(&empty);  // nothing new, no error
  EXPECT_EQ(host.ShownColour(320, 240), 0x00FFFFFFu);
}

}  // namespace
