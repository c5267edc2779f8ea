// The pictures on the sheet: every cell filled, nothing outside the cells, tiles that fit together.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "Iso.h"
#include "Layout.h"
#include "Palette.h"
#include "Scene.h"
#include "Sheet.h"

namespace {

using namespace spritegen;

const Image& TheSheet() {
  static const Image sheet = BuildSheet();
  return sheet;
}

int CountVisible(const Image& sheet, Rect cell) {
  int count = 0;
  for (int y = cell.top; y < cell.top + cell.height; ++y)
    for (int x = cell.left; x < cell.left + cell.width; ++x) count += sheet.At(x, y) != kClear;
  return count;
}

TEST(SheetArt, EveryCellHoldsAPicture) {
  for (const Rect& cell : AllCells())
    EXPECT_GT(CountVisible(TheSheet(), cell), 40) << "cell at " << cell.left << "," << cell.top << " is (nearly) empty";
}

TEST(SheetArt, NothingIsDrawnOutsideTheCells) {
  const auto cells = AllCells();
  for (int y = 0; y < kSheetHeight; ++y)
    for (int x = 0; x < kSheetWidth; ++x) {
      bool inside = false;
      for (const Rect& cell : cells) inside = inside || cell.Contains(x, y);
      if (!inside) {
        ASSERT_EQ(TheSheet().At(x, y), kClear) << "stray pixel at " << x << "," << y;
      }
    }
}

TEST(SheetArt, NoTilePixelLeaksIntoThePileAndToiletPictures) {
  // The last row of tiles shares its bottom sheet row with the top of the pile and toilet cells.
  Image alone(kSheetWidth, kSheetHeight);
  DrawPiles(alone);
  DrawToilet(alone);
  std::vector<Rect> cells{ToiletRect()};
  for (int frame = 0; frame < kPileFrames; ++frame) cells.push_back(PileRect(frame));
  for (const Rect& cell : cells)
    for (int y = cell.top; y < cell.top + cell.height; ++y)
      for (int x = cell.left; x < cell.left + cell.width; ++x)
        ASSERT_EQ(TheSheet().At(x, y), alone.At(x, y)) << x << "," << y;
}

/// A tile's visible pixels are exactly its block: top face and sides, no holes and no overhang. The
/// filled water's sunken stone is a face alone, one level down, where the water's face lies.
TEST(SheetArt, FloorTilesFillExactlyTheirBlock) {
  for (int kind = 0; kind < kFloorKinds; ++kind)
    for (int variant = 0; variant < kEdgeVariants; ++variant) {
      const Rect cell = FloorTileRect(kind, variant);
      const int drop = FaceDrop(kind, variant);
      for (int y = 0; y < cell.height; ++y)
        for (int x = 0; x < cell.width; ++x) {
          const bool onBlock = drop > 0 ? iso::OnFace(x, y - drop) : iso::OnFace(x, y) || iso::OnSide(x, y);
          const bool cutOff = cell.top + y == kSharedRow;
          const bool visible = TheSheet().At(cell.left + x, cell.top + y) != kClear;
          ASSERT_EQ(visible, onBlock && !cutOff)
              << "kind " << kind << " variant " << variant << " at " << x << "," << y;
        }
    }
}

TEST(SheetArt, TopFacesTileTheBoardWithoutGapsOrOverlaps) {
  // Faces placed on the board's lattice (steps (30, -14) and (30, 14)) cover an inner window once.
  std::vector<int> cover(200 * 120, 0);
  for (int c = -4; c < 8; ++c)
    for (int r = -4; r < 8; ++r) {
      const int left = 30 * (c + r), top = 14 * (r - c) + 40;
      for (int y = 0; y < 45; ++y)
        for (int x = 0; x < 60; ++x) {
          const int sx = left + x, sy = top + y;
          if (iso::OnFace(x, y) && sx >= 0 && sy >= 0 && sx < 200 && sy < 120) ++cover[sy * 200 + sx];
        }
    }
  for (int y = 30; y < 90; ++y)
    for (int x = 60; x < 140; ++x) ASSERT_EQ(cover[y * 200 + x], 1) << x << "," << y;
}

TEST(SheetArt, SidesAreOneLevelHighAndEndOnTheFootPoint) {
  // Raised one level (13 pixels), a block's sides end where the top face below begins.
  for (int x = iso::kFirstColumn; x <= iso::kLastColumn; ++x) {
    int lowest = -1;
    for (int y = 0; y < 45; ++y)
      if (iso::OnSide(x, y)) lowest = y;
    EXPECT_EQ(lowest - iso::kSideRows, iso::FaceBottom(x)) << x;
  }
  EXPECT_TRUE(iso::OnSide(29, 44));
  EXPECT_TRUE(iso::OnSide(30, 44));
  EXPECT_EQ(iso::kFaceTop, 45 - 41);  // the top face where the pointer's hover box is drawn
}

TEST(SheetArt, SampleBoardDrawnAsTheGameDrawsItHasNoGaps) {
  // The sample board covers the lower part of the frame with land on two levels, water, blocks and
  // things standing on cells; any pixel left uncovered there is a gap between pictures.
  for (int pile = 0; pile < kPileFrames; ++pile) {
    const RgbaImage frame = ComposeScene(TheSheet(), 1, pile, pile % kWalkFrames);
    for (int y = 100; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x) {
        const std::uint8_t* p = &frame.pixels[(static_cast<std::size_t>(y) * frame.width + x) * 4];
        ASSERT_FALSE(p[0] == 255 && p[1] == 0 && p[2] == 255) << "gap at " << x << "," << y;
      }
  }
}

TEST(SheetArt, EdgeVariantsDifferOnlyAlongTheirBackEdges) {
  for (int kind = 0; kind < kFloorKinds; ++kind) {
    const Rect plain = FloorTileRect(kind, 0);
    const int drop = FaceDrop(kind, 0);
    for (int variant = 1; variant < kEdgeVariants; ++variant) {
      if (FaceDrop(kind, variant) != drop) continue;  // the block beside the sunken stones
      const Rect edged = FloorTileRect(kind, variant);
      int changed = 0;
      for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 60; ++x) {
          const Ink a = TheSheet().At(plain.left + x, plain.top + y);
          const Ink b = TheSheet().At(edged.left + x, edged.top + y);
          if (a == b) continue;
          ++changed;
          ASSERT_TRUE(iso::OnFace(x, y - drop)) << "kind " << kind << " variant " << variant;
          const int u = iso::FaceU(x, y - drop), v = iso::FaceV(x, y - drop);
          const bool nearEdge0 = (variant & 1) && u <= 3;
          const bool nearEdge1 = (variant & 2) && v >= iso::kAxis - 3;
          ASSERT_TRUE(nearEdge0 || nearEdge1) << "kind " << kind << " variant " << variant << " at " << x << "," << y;
        }
      EXPECT_GT(changed, 40) << "kind " << kind << " variant " << variant << " shows no edge";
    }
  }
}

/// Mean colour of the top face of a tile, and the sheet row its topmost face pixel lies on.
struct FaceLook {
  double r = 0, g = 0, b = 0;
  int top = -1;
  double Luma() const { return 0.3 * r + 0.59 * g + 0.11 * b; }
};

FaceLook LookOfFace(Rect cell, int drop) {
  FaceLook look;
  int count = 0;
  for (int y = 0; y < cell.height; ++y)
    for (int x = 0; x < cell.width; ++x) {
      if (!iso::OnFace(x, y - drop)) continue;
      const Rgb c = Palette()[TheSheet().At(cell.left + x, cell.top + y)];
      look.r += c.r, look.g += c.g, look.b += c.b;
      if (look.top < 0) look.top = y;
      ++count;
    }
  look.r /= count, look.g /= count, look.b /= count;
  return look;
}

TEST(SheetArt, FilledWaterIsASunkenStoneThatNoOneTakesForTheBlock) {
  // The block stands on its cell one level up; filled water is drawn on the ground, and its stone
  // lies a level below that, flush with the water (drawn a level down itself), darker and wet.
  const FaceLook block = LookOfFace(BlockRect(), FaceDrop(5, 3));
  const FaceLook water = LookOfFace(FloorTileRect(4, 0), 0);
  for (int variant = 0; variant < 3; ++variant) {
    SCOPED_TRACE(variant);
    const FaceLook stone = LookOfFace(FloorTileRect(5, variant), FaceDrop(5, variant));
    EXPECT_EQ(stone.top, water.top + iso::kSideRows) << "flush with the water";
    EXPECT_EQ(stone.top - (block.top - iso::kSideRows), 2 * iso::kSideRows) << "two levels below the block's top";
    EXPECT_LT(stone.Luma(), block.Luma() - 40) << "clearly darker than the block";
    EXPECT_GT(stone.b - stone.r, block.b - block.r + 20) << "tinted by the water over it";
  }
  // Its rim is wet: water colours all round the stone.
  const Rect cell = FloorTileRect(5, 0);
  const int drop = FaceDrop(5, 0);
  int rim = 0, wet = 0;
  for (int y = 0; y < cell.height; ++y)
    for (int x = 0; x < cell.width; ++x) {
      const int u = iso::FaceU(x, y - drop), v = iso::FaceV(x, y - drop);
      if (!iso::OnFace(x, y - drop) || (u > 0 && v > 0 && u < iso::kAxis && v < iso::kAxis)) continue;
      ++rim;
      const Ink ink = TheSheet().At(cell.left + x, cell.top + y);
      wet += ink >= kWater.first && ink < kWater.first + kWater.count;
    }
  EXPECT_GT(rim, 40);
  EXPECT_EQ(wet, rim);
}

TEST(SheetArt, HeightDigitsAreTenDifferentPlaquesOfOneSize) {
  for (int a = 0; a < kHeightDigits; ++a)
    for (int b = a + 1; b < kHeightDigits; ++b) {
      const Rect ra = HeightDigitRect(a), rb = HeightDigitRect(b);
      ASSERT_EQ(ra.width, rb.width);
      ASSERT_EQ(ra.height, rb.height);
      int differing = 0;
      for (int y = 0; y < ra.height; ++y)
        for (int x = 0; x < ra.width; ++x)
          differing += TheSheet().At(ra.left + x, ra.top + y) != TheSheet().At(rb.left + x, rb.top + y);
      EXPECT_GE(differing, 3) << a << " and " << b << " must not be confused";
    }
}

TEST(SheetArt, BlockIsTheFilledWaterTileWithBothEdges) {
  const Rect block = BlockRect(), tile = FloorTileRect(5, 3);
  EXPECT_EQ(block.left, 180);
  EXPECT_EQ(block.top, 227);
  EXPECT_EQ(block.left, tile.left);
  EXPECT_EQ(block.top, tile.top);
}

TEST(SheetArt, StandingPicturesReachTheirFootRow) {
  // Pictures are placed by their foot point, the middle of their bottom edge: art that stopped
  // short of it would float above the floor.
  struct Case {
    Rect cell;
    const char* name;
  };
  std::vector<Case> cases;
  for (int f = 0; f < kFacings; ++f)
    for (int a = 0; a < kWalkFrames; ++a) cases.push_back({FigureRect(f, a), "figure"});
  for (int m = 0; m < kPileFrames; ++m) cases.push_back({PileRect(m), "pile"});
  cases.push_back({ToiletRect(), "toilet"});
  for (const Case& c : cases) {
    int lowest = -1;
    for (int y = 0; y < c.cell.height; ++y)
      for (int x = c.cell.width / 2 - 12; x < c.cell.width / 2 + 12; ++x)
        if (TheSheet().At(c.cell.left + x, c.cell.top + y) != kClear) lowest = y;
    EXPECT_GE(lowest, c.cell.height - 6) << c.name << " at " << c.cell.left << "," << c.cell.top;
  }
}

TEST(SheetArt, PointerHotSpotIsItsTopLeftPixel) {
  for (int n = 0; n < kPointerPictures; ++n) {
    const Rect cell = PointerRect(n);
    EXPECT_NE(TheSheet().At(cell.left, cell.top), kClear);
  }
}

TEST(SheetArt, VisibleColoursStayVisibleAtEveryScreenDepth) {
  // On 15- and 16-bit screens the colour key is the native value 0: a dark colour whose top five
  // bits are zero in every channel would turn transparent there.
  const auto& palette = Palette();
  for (int y = 0; y < kSheetHeight; ++y)
    for (int x = 0; x < kSheetWidth; ++x) {
      const Ink ink = TheSheet().At(x, y);
      if (ink == kClear) continue;
      const Rgb c = palette[ink];
      ASSERT_TRUE(c.r >= 8 || c.g >= 8 || c.b >= 8) << "index " << int(ink) << " at " << x << "," << y;
    }
  EXPECT_EQ(palette[0].r + palette[0].g + palette[0].b, 0);
}

TEST(SheetArt, GameTextColoursAreInThePalette) {
  // In 8-bit mode the game matches its text colours to the nearest entry; exact entries keep them true.
  struct Colour {
    int r, g, b;
  };
  const Colour texts[] = {{220, 50, 250}, {250, 230, 210}, {150, 155, 255}, {200, 255, 150}, {255, 255, 255}};
  for (const Colour& t : texts) {
    bool found = false;
    for (const Rgb& c : Palette()) found = found || (c.r == t.r && c.g == t.g && c.b == t.b);
    EXPECT_TRUE(found) << t.r << "," << t.g << "," << t.b;
  }
}

TEST(SheetArt, PenRefusesTheTransparentIndexAndStaysInItsCell) {
  Image image(20, 20);
  Pen pen(image, {5, 5, 4, 4});
  EXPECT_THROW(pen.Plot(0, 0, kClear), std::logic_error);
  pen.Fill(-3, -3, 10, 10, kOutline);
  EXPECT_EQ(CountVisible(image, {0, 0, 20, 20}), 16);
  EXPECT_EQ(image.At(4, 4), kClear);
  EXPECT_EQ(image.At(5, 5), kOutline);
  EXPECT_EQ(image.At(9, 9), kClear);
}

}  // namespace
