// The game's sprite sheet embedded as a resource: its palette and its pictures at every depth.
#include "embedded/AddTestSheet.h"
#include "game/host/DDUtils.h"
#include "tests/platform/SurfaceFixture.h"

#include <gtest/gtest.h>

namespace mirelon {
namespace {

using namespace platform;

// Each test gets the sheet twice: as a resource in the program-wide table, and as a bitmap read
// straight from the file to compare against.
class SheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The optional holds an error text, so an empty one means success.
    std::optional<std::string> fault = AddTestSheet(ProgramResources());
    ASSERT_FALSE(fault) << *fault;
    BitmapLoad load = LoadBitmapFile(SHEET_FILE);
    ASSERT_TRUE(load.bitmap) << load.error;
    sheet = std::move(load.bitmap);
  }
  // The table outlives the test, so the entry is taken out again. The palette test has already
  // removed it by then.
  void TearDown() override { ProgramResources().Remove("VIMB1"); }

  std::unique_ptr<Bitmap> sheet;
};

TEST_F(SheetTest, IsAnEightBitPictureOf640By480) {
  ASSERT_EQ(sheet->Width(), 640);
  ASSERT_EQ(sheet->Height(), 480);
  ASSERT_EQ(sheet->BitsPerPixel(), 8);
  EXPECT_EQ(sheet->ColourTable().at(0), RGB(0, 0, 0));
}

TEST_F(SheetTest, ItsPaletteIsTheSameFromTheResourceAndFromTheFile) {
  SurfaceFixture f(PixelLayout::Palette8);
  DirectDrawPalette* fromResource = DDPaletteFromBitmap(f.dd, "Vimb1");
  // With the resource gone, the second palette can only come from the file.
  ProgramResources().Remove("VIMB1");
  DirectDrawPalette* fromFile = DDPaletteFromBitmap(f.dd, SHEET_FILE);
  std::array<PALETTEENTRY, 256> a{}, b{};
  fromResource->GetEntries(0, 0, 256, a.data());
  fromFile->GetEntries(0, 0, 256, b.data());
  for (std::size_t i = 0; i < 256; ++i) {
    EXPECT_EQ(a[i].peRed, b[i].peRed) << i;
    EXPECT_EQ(a[i].peGreen, b[i].peGreen) << i;
    EXPECT_EQ(a[i].peBlue, b[i].peBlue) << i;
    EXPECT_EQ(RGB(a[i].peRed, a[i].peGreen, a[i].peBlue), sheet->ColourTable().at(i)) << i;
  }
}

TEST_F(SheetTest, LoadsWithTransparencyExactlyWhereColourZeroIsAtEveryDepth) {
  // The colour key is the stored value 0: index 0 on 8 bits, black elsewhere. Every other pixel
  // must stay visible, so no colour of the sheet may turn into 0 at any depth.
  for (PixelLayout layout : kAllLayouts) {
    SurfaceFixture f(layout);
    // On 8 bits the primary surface gets the sheet's palette before the sheet is loaded, so that
    // the stored values can equal the sheet's own indices.
    if (layout == PixelLayout::Palette8) {
      DDSURFACEDESC desc;
      desc.dwSize = kSurfaceDescSize;
      desc.dwFlags = DDSD_CAPS;
      desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
      DirectDrawSurface* primary = nullptr;
      ASSERT_EQ(f.dd->CreateSurface(&desc, &primary, nullptr), DD_OK);
      ASSERT_EQ(primary->SetPalette(DDPaletteFromBitmap(f.dd, "VIMB1")), DD_OK);
    }
    DirectDrawSurface* surface = DDSurfaceFromBitmap(f.dd, "Vimb1", 0, 0);
    ASSERT_EQ(surface->Width(), 640);
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        bool transparent = sheet->IndexAt(x, y) == 0;
        std::uint32_t stored = surface->PixelValue(x, y);
        // A dark colour could vanish here: RGB(7, 3, 7) cut to 565 is 7 >> 3 = 0, 3 >> 2 = 0 and 0
        // again, which is the key.
        std::uint32_t want =
            layout == PixelLayout::Palette8 ? sheet->IndexAt(x, y) : EncodeColour(layout, sheet->ReadColour(x, y));
        // Mismatches are counted, not asserted one by one, so 307200 pixels give one message per
        // layout.
        if ((stored == 0) != transparent || stored != want) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << LayoutName(layout);
  }
}

}  // namespace
}  // namespace mirelon
