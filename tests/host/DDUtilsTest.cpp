// Bitmap and palette utilities: palettes from bitmaps, surfaces from bitmaps, refills, colour matching.
#include "game/host/DDUtils.h"
#include "tests/platform/BmpBuilder.h"
#include "tests/platform/SurfaceFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace mirelon {
namespace {

using namespace platform;
using testbmp::Picture;

// Runs the body and gives the text it raised ("" when it raised nothing).
template <class Body>
std::string Raised(Body body) {
  // Only std::runtime_error and types derived from it are turned into text. Any other exception
  // passes through and fails the calling test, so a wrong kind of error cannot pass for the right
  // text.
  try {
    body();
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  // A body that raises nothing gives "", which differs from each text the callers expect, so a
  // failure that fails to happen is reported as a mismatch.
  return "";
}

// Reads all 256 entries in one call into a zeroed array. The check is an EXPECT because a function
// that returns a value cannot use ASSERT. The palette is not released here; that stays with the
// caller.
std::array<PALETTEENTRY, 256> Entries(DirectDrawPalette* palette) {
  std::array<PALETTEENTRY, 256> entries{};
  EXPECT_EQ(palette->GetEntries(0, 0, 256, entries.data()), DD_OK);
  return entries;
}

// The flags count too, so a comparison with a cube entry also fails when a stray fourth byte was
// copied into peFlags.
bool Same(const PALETTEENTRY& a, const PALETTEENTRY& b) {
  return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue && a.peFlags == b.peFlags;
}

// A picture of distinct table colours (none black but entry 0): index i is (i + 1, 2i, 255 - i).
Picture Indexed(int width, int height, int bits, int colours) {
  // Needs at least one colour, since entry 0 is overwritten below. The pixels hold table indices,
  // and each row starts 7 further on than the one above, modulo the number of colours. With 256
  // colours, (0, 1) holds 7 and (3, 2) holds 17, so swapped or shifted rows show up as wrong
  // values.
  Picture p;
  p.width = width;
  p.height = height;
  p.bits = bits;
  for (int i = 0; i < colours; ++i)
    p.table.push_back(RGB(std::uint8_t(i + 1), std::uint8_t(2 * i), std::uint8_t(255 - i)));
  // The formula alone would give (1, 0, 255) for index 0; black replaces it after the loop.
  p.table[0] = RGB(0, 0, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) p.pixels.push_back(std::uint32_t((x + 7 * y) % colours));
  return p;
}

// A 24-bit picture without a table: its pixels are colours, not indices. Red grows by 16 with each
// column and green by 16 with each row, so pixels stay distinct up to 16 by 16; beyond that the
// bytes wrap. Pixel (3, 1) is (48, 16, 200).
Picture Direct(int width, int height) {
  Picture p;
  p.width = width;
  p.height = height;
  p.bits = 24;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) p.pixels.push_back(RGB(std::uint8_t(x * 16), std::uint8_t(y * 16), 200));
  return p;
}

// The program's resources and a folder for files, both emptied again after each test.
class DDUtilsTest : public ::testing::Test {
 protected:
  // Noting the name is what lets TearDown take the resource out again. A test that calls AddBitmap
  // directly has to push the name itself, or the picture stays for later tests.
  void AddResource(const std::string& name, const Picture& p) {
    ProgramResources().AddBitmap(name, testbmp::Dib(p));
    resources.push_back(name);
  }
  // GoogleTest runs this even after a failed ASSERT has ended the test body early, so a failing
  // test leaves none of its noted resources behind.
  void TearDown() override {
    for (const std::string& name : resources) ProgramResources().Remove(name);
  }

  std::vector<std::string> resources;
  testbmp::TempFolder folder;
};

// ---- DDPaletteFromBitmap

TEST_F(DDUtilsTest, AnEmptyNameGivesTheColourCube) {
  SurfaceFixture f;
  DirectDrawPalette* palette = DDPaletteFromBitmap(f.dd, "");
  std::array<PALETTEENTRY, 256> entries = Entries(palette);
  EXPECT_TRUE(Same(entries[0], {0, 0, 0, 0}));
  EXPECT_TRUE(Same(entries[255], {255, 255, 255, 0}));
  // An index is split into three bits of red, three of green and two of blue, from the top. 0x1C
  // is 000 111 00, full green; 0xE3 is 111 000 11, full red and blue.
  EXPECT_TRUE(Same(entries[0x1C], {0, 255, 0, 0}));
  EXPECT_TRUE(Same(entries[0xE3], {255, 0, 255, 0}));
  for (int i = 0; i < 256; ++i) {
    // The integer division truncates, and the expected values depend on it: red level 1 is 255 / 7
    // = 36, red level 3 is 765 / 7 = 109, and blue level 1 is 255 / 3 = 85.
    PALETTEENTRY want{std::uint8_t(((i >> 5) & 7) * 255 / 7), std::uint8_t(((i >> 2) & 7) * 255 / 7),
                      std::uint8_t((i & 3) * 255 / 3), 0};
    EXPECT_TRUE(Same(entries[std::size_t(i)], want)) << i;
  }
  EXPECT_EQ(entries[1 << 5].peRed, 36);
  EXPECT_EQ(entries[3 << 5].peRed, 109);
  EXPECT_EQ(entries[1].peBlue, 85);
}

TEST_F(DDUtilsTest, AResourceGivesAsManyColoursAsItsTableHolds) {
  SurfaceFixture f;
  const std::array<PALETTEENTRY, 256> cube = ColourCubePalette();
  const struct {
    const char* name;
    Picture picture;
    std::optional<std::uint32_t> used;
    // How many entries, counted from 0, come from the picture's table; the entries after them keep
    // the cube's colours.
    int replaced;
  } cases[] = {
      {"Full8", Indexed(4, 2, 8, 256), std::nullopt, 256},  // biClrUsed 0: all 256
      {"Four", Indexed(4, 2, 4, 16), std::nullopt, 16},
      {"Five", Indexed(4, 2, 8, 5), std::nullopt, 5},  // biClrUsed 5
      {"Deep", Direct(4, 2), std::nullopt, 0},         // 24 bits: no table
  };
  for (const auto& c : cases) {
    AddResource(c.name, c.picture);
    DirectDrawPalette* palette = DDPaletteFromBitmap(f.dd, c.name);
    std::array<PALETTEENTRY, 256> entries = Entries(palette);
    for (int i = 0; i < 256; ++i) {
      PALETTEENTRY want = cube[std::size_t(i)];
      // For "Five", entries 0 to 4 are the picture's and 5 to 255 the cube's. For "Deep" this is
      // never true, so the whole cube is expected.
      if (i < c.replaced) {
        COLORREF colour = c.picture.table[std::size_t(i)];
        want = PALETTEENTRY{GetRValue(colour), GetGValue(colour), GetBValue(colour), 0};
      }
      ASSERT_TRUE(Same(entries[std::size_t(i)], want)) << c.name << " entry " << i;
    }
    palette->Release();
  }
}

TEST_F(DDUtilsTest, AResourceCutShortGivesOnlyTheColoursItHolds) {
  SurfaceFixture f;
  std::vector<std::uint8_t> dib = testbmp::Dib(Indexed(2, 2, 8, 256));
  // 40 bytes of header, 40 bytes of table and 2 more make 82. Entry 9 is the last one complete;
  // entry 10 has only two of its four bytes and must stay the cube's.
  dib.resize(40 + 4 * 10 + 2);  // ten whole colours and half of the eleventh
  ProgramResources().AddBitmap("Cut", dib);
  resources.push_back("Cut");
  // The name is written in another case than the one it was added under, so the lookup must ignore
  // case as well.
  std::array<PALETTEENTRY, 256> entries = Entries(DDPaletteFromBitmap(f.dd, "cut"));
  EXPECT_EQ(entries[9].peRed, 10);
  EXPECT_TRUE(Same(entries[10], ColourCubePalette()[10]));
  // A header too short to read: the cube.
  ProgramResources().AddBitmap("Cut", std::vector<std::uint8_t>(20, 0x11));
  // Entry 3 tells the two sources apart: the cube has (0, 0, 255) there and the earlier picture
  // (4, 6, 252). The name is already noted for TearDown, so it is not pushed again.
  EXPECT_TRUE(Same(Entries(DDPaletteFromBitmap(f.dd, "Cut"))[3], ColourCubePalette()[3]));
}

TEST_F(DDUtilsTest, AFileGivesItsTableInFileOrderWithRedAndBlueExchanged) {
  SurfaceFixture f;
  Picture p = Indexed(4, 2, 8, 256);
  std::vector<std::uint8_t> bytes = testbmp::File(p);
  // The table starts after 14 bytes of file header and 40 of info header. Each colour takes four
  // bytes in the order blue, green, red, reserved, so this is byte 54 + 12 + 3 = 69.
  bytes[54 + 4 * 3 + 3] = 0x77;  // the reserved byte of colour 3 becomes its flags
  std::string path = folder.Write("pal8.bmp", bytes);
  std::array<PALETTEENTRY, 256> entries = Entries(DDPaletteFromBitmap(f.dd, path));
  for (int i = 0; i < 256; ++i) {
    COLORREF colour = p.table[std::size_t(i)];
    EXPECT_EQ(entries[std::size_t(i)].peRed, GetRValue(colour)) << i;
    EXPECT_EQ(entries[std::size_t(i)].peGreen, GetGValue(colour)) << i;
    EXPECT_EQ(entries[std::size_t(i)].peBlue, GetBValue(colour)) << i;
  }
  EXPECT_EQ(entries[3].peFlags, 0x77);
  EXPECT_EQ(entries[4].peFlags, 0);
}

TEST_F(DDUtilsTest, AFileWithFewerColoursLeavesTheBytesAfterItsTableInTheRest) {
  // The file's bytes are read straight over the entries; only its own colours are put in order.
  SurfaceFixture f;
  Picture p = Indexed(8, 2, 4, 16);
  std::vector<std::uint8_t> bytes = testbmp::File(p);
  std::string path = folder.Write("pal4.bmp", bytes);
  std::array<PALETTEENTRY, 256> entries = Entries(DDPaletteFromBitmap(f.dd, path));
  // Index 15 is (16, 30, 240) in the picture. It is the last colour of the table, so it is the
  // last entry with red and blue exchanged.
  EXPECT_EQ(entries[15].peRed, 16);
  EXPECT_EQ(entries[15].peBlue, 240);
  const std::size_t after = 54 + 16 * 4;  // the first row of pixels
  EXPECT_EQ(entries[16].peRed, bytes[after]) << "raw, not exchanged";
  EXPECT_EQ(entries[16].peBlue, bytes[after + 2]);
  // Eight pixels of 4 bits make 4 bytes a row, so 8 bytes follow the table. They fill entries 16
  // and 17, and entry 18 is the first to keep the cube's colour.
  const std::size_t rowsEnd = bytes.size() - after;  // 2 rows of 4 bytes
  EXPECT_TRUE(Same(entries[16 + rowsEnd / 4], ColourCubePalette()[16 + rowsEnd / 4])) << "past the file's end";
}

TEST_F(DDUtilsTest, AFileWithoutATableOrWithAnotherHeaderKeepsItsBytesUnexchanged) {
  SurfaceFixture f;
  // Two 24-bit pixels take 6 bytes, padded to 8 in the file. That covers entries 0 and 1, which is
  // why entry 2 is the one compared with the cube below.
  std::vector<std::uint8_t> deep = testbmp::File(Direct(2, 1));
  std::string path = folder.Write("deep.bmp", deep);
  std::array<PALETTEENTRY, 256> entries = Entries(DDPaletteFromBitmap(f.dd, path));
  EXPECT_EQ(entries[0].peRed, deep[54]) << "the pixel bytes, not exchanged";
  EXPECT_TRUE(Same(entries[2], ColourCubePalette()[2]));

  Picture p = Indexed(2, 2, 8, 4);
  // With this header the table would start at 14 + 124 = 138, yet the entries are still read from
  // byte 54, which lies inside the header.
  p.headerSize = 124;
  std::vector<std::uint8_t> longer = testbmp::File(p);
  entries = Entries(DDPaletteFromBitmap(f.dd, folder.Write("v5.bmp", longer)));
  EXPECT_EQ(entries[0].peRed, longer[54]) << "n is 0 for a header other than 40 bytes";

  // Five bytes end before the headers do, so there is nothing to read at byte 54 and the cube
  // remains.
  std::vector<std::uint8_t> tiny{'B', 'M', 1, 2, 3};
  entries = Entries(DDPaletteFromBitmap(f.dd, folder.Write("tiny.bmp", tiny)));
  EXPECT_TRUE(Same(entries[0], ColourCubePalette()[0]));
}

TEST_F(DDUtilsTest, PaletteFailuresRaiseTheirTexts) {
  SurfaceFixture f;
  std::string missing = folder.Path("missing.bmp");
  std::string text = Raised([&] { DDPaletteFromBitmap(f.dd, missing); });
  // Searching backwards from position 0 can only match at the start, so this checks how the text
  // begins and leaves open what follows the file name.
  EXPECT_EQ(text.rfind("Cannot open file \"" + missing + "\"", 0), 0u) << text;
  EXPECT_EQ(Raised([&] { DDPaletteFromBitmap(nullptr, ""); }), "DirectDraw.CreatePalette failed");
}

// ---- DDSurfaceFromBitmap, DDRefillSurface, DDCopyBitmap

TEST_F(DDUtilsTest, ASurfaceFromAnEightBitBitmapHoldsItsIndicesUnderItsOwnPalette) {
  SurfaceFixture f(PixelLayout::Palette8);
  Picture p = Indexed(64, 48, 8, 256);
  AddResource("Vimb1", p);
  // As the host does in 8 bits: the sheet's palette on the primary, then the sheet.
  DirectDrawPalette* palette = DDPaletteFromBitmap(f.dd, "Vimb1");
  DDSURFACEDESC desc;
  desc.dwSize = kSurfaceDescSize;
  desc.dwFlags = DDSD_CAPS;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  DirectDrawSurface* primary = nullptr;
  ASSERT_EQ(f.dd->CreateSurface(&desc, &primary, nullptr), DD_OK);
  // This has to come before the sheet is loaded. Its colours are matched to the nearest palette
  // entry, and only under its own palette, whose colours are all distinct, does each index map to
  // itself.
  ASSERT_EQ(primary->SetPalette(palette), DD_OK);
  DirectDrawSurface* sheet = DDSurfaceFromBitmap(f.dd, "VIMB1", 0, 0);
  ASSERT_EQ(sheet->Width(), 64);
  ASSERT_EQ(sheet->Height(), 48);
  EXPECT_EQ(sheet->Layout(), PixelLayout::Palette8);
  EXPECT_EQ(sheet->Caps(), DDSCAPS_OFFSCREENPLAIN);
  EXPECT_FALSE(sheet->HasDC()) << "the device context was given back";
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(sheet->PixelValue(x, y), p.pixels[std::size_t(y * 64 + x)]) << x << "," << y;
}

TEST_F(DDUtilsTest, ASurfaceFromABitmapTakesTheDisplaysFormat) {
  for (PixelLayout layout : kAllLayouts) {
    // An 8-bit surface stores the index of a matching colour rather than an encoded one, so the
    // comparison below does not apply to it.
    if (layout == PixelLayout::Palette8) continue;
    SurfaceFixture f(layout);
    Picture p = Direct(5, 3);
    std::string path = folder.Write("deep.bmp", testbmp::File(p));
    DirectDrawSurface* s = DDSurfaceFromBitmap(f.dd, path, 0, 0);
    ASSERT_EQ(s->Layout(), layout);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x)
        ASSERT_EQ(s->PixelValue(x, y), EncodeColour(layout, p.pixels[std::size_t(y * 5 + x)])) << LayoutName(layout);
  }
}

TEST_F(DDUtilsTest, AnIndexedPictureAtItsOwnSizeIsStoredAsTheDeviceContextWouldStoreIt) {
  // Indexed pictures copied unscaled skip the per-pixel path; the values must not change: on 8 bits
  // each colour becomes its nearest entry of the surface's colours (here the desktop's cube).
  struct Case {
    int bits, colours, x, y, width, height;  // the part (x, y, width x height) fills the surface
  };
  // The second and fourth parts start inside the picture and stay within its 23 by 11 pixels: 4 +
  // 17 = 21 and 5 + 9 = 14 across. At 1 bit, column 5 begins in the middle of a byte, so the row
  // path must cope with an unaligned start.
  const Case cases[] = {{8, 256, 0, 0, 23, 11}, {8, 37, 4, 3, 17, 7}, {4, 16, 0, 0, 23, 11}, {1, 2, 5, 1, 9, 9}};
  for (PixelLayout layout : kAllLayouts)
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << LayoutName(layout) << " " << c.bits << " bits, " << c.colours);
      SurfaceFixture f(layout);
      std::unique_ptr<Bitmap> bitmap =
          DecodeBitmapResource(testbmp::Dib(Indexed(23, 11, c.bits, c.colours)), "p").bitmap;
      ASSERT_TRUE(bitmap);
      DirectDrawSurface* rows = f.Offscreen(c.width, c.height, layout);
      DDCopyBitmap(rows, bitmap.get(), c.x, c.y, c.width, c.height);
      // The reference surface: the same part goes through a memory context and StretchBlt at equal
      // size, and both surfaces must then agree pixel by pixel.
      DirectDrawSurface* pixels = f.Offscreen(c.width, c.height, layout);
      HDC dc = nullptr;
      ASSERT_EQ(pixels->GetDC(&dc), DD_OK);
      HDC memory = CreateCompatibleDC(nullptr);
      SelectObject(memory, bitmap.get());
      ASSERT_EQ(StretchBlt(dc, 0, 0, c.width, c.height, memory, c.x, c.y, c.width, c.height, SRCCOPY), 1);
      DeleteDC(memory);
      pixels->ReleaseDC(dc);
      for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) ASSERT_EQ(rows->PixelValue(x, y), pixels->PixelValue(x, y)) << x << "," << y;
    }
}

TEST_F(DDUtilsTest, AResourceWinsOverAFileOfTheSameName) {
  SurfaceFixture f(PixelLayout::Rgb32);
  // Makes the folder current so that the bare name "Both.bmp" finds the file. The member
  // initializer saves the old path before the constructor body changes it, and the destructor puts
  // it back even when an ASSERT leaves the test early.
  struct WorkIn {
    std::filesystem::path previous = std::filesystem::current_path();
    explicit WorkIn(const std::string& folderPath) { std::filesystem::current_path(folderPath); }
    ~WorkIn() { std::filesystem::current_path(previous); }
  } workIn(folder.Path(""));
  Picture file = Direct(3, 3);
  folder.Write("Both.bmp", testbmp::File(file));
  Picture resource = Indexed(2, 2, 8, 4);
  AddResource("Both.bmp", resource);
  DirectDrawSurface* s = DDSurfaceFromBitmap(f.dd, "Both.bmp", 0, 0);
  EXPECT_EQ(s->Width(), 2);
  EXPECT_EQ(s->PixelValue(1, 0), EncodeColour(PixelLayout::Rgb32, resource.table[1]));
  // Uncovers the file under the same name. The widths, 2 for the resource and 3 for the file, show
  // which one was loaded.
  ProgramResources().Remove("Both.bmp");
  DirectDrawSurface* fromFile = DDSurfaceFromBitmap(f.dd, "Both.bmp", 0, 0);
  EXPECT_EQ(fromFile->Width(), 3) << "the file, once there is no resource";
}

TEST_F(DDUtilsTest, ASizeScalesTheBitmapAndARefillStretchesItToTheSurface) {
  SurfaceFixture f(PixelLayout::Rgb24);
  Picture p = Direct(4, 2);
  AddResource("Small", p);
  DirectDrawSurface* scaled = DDSurfaceFromBitmap(f.dd, "Small", 8, 6);
  ASSERT_EQ(scaled->Width(), 8);
  ASSERT_EQ(scaled->Height(), 6);
  // Going from 4 by 2 to 8 by 6 repeats each pixel 2 across and 3 down, so (7, 5) comes from (3,
  // 1), which is pixel 1 * 4 + 3 = 7.
  EXPECT_EQ(scaled->PixelValue(7, 5), EncodeColour(PixelLayout::Rgb24, p.pixels[7]));

  DirectDrawSurface* other = f.Offscreen(12, 4, PixelLayout::Rgb24);
  DDRefillSurface(other, "Small");
  EXPECT_EQ(other->Width(), 12) << "the surface keeps its size";
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 12; ++x)
      ASSERT_EQ(other->PixelValue(x, y), EncodeColour(PixelLayout::Rgb24, p.pixels[std::size_t((y / 2) * 4 + x / 3)]));
}

TEST_F(DDUtilsTest, ARefillRestoresALostSurfaceFirst) {
  SurfaceFixture f(PixelLayout::Rgb565);
  Picture p = Direct(6, 4);
  AddResource("Sheet", p);
  DirectDrawSurface* s = DDSurfaceFromBitmap(f.dd, "Sheet", 0, 0);
  f.display.LoseSurfaces();
  // Confirms the loss first, since otherwise the refill would prove nothing. Restoring a
  // DirectDraw surface brings back its memory but not its picture, so the pixel check below
  // matters as much as the state.
  ASSERT_EQ(s->IsLost(), DDERR_SURFACELOST);
  DDRefillSurface(s, "Sheet");
  ASSERT_EQ(s->IsLost(), DD_OK);
  EXPECT_EQ(s->PixelValue(5, 3), EncodeColour(PixelLayout::Rgb565, p.pixels[23]));
}

TEST_F(DDUtilsTest, CopyingAPartStretchesItOverTheWholeSurface) {
  SurfaceFixture f(PixelLayout::Rgb32);
  Picture p = Direct(8, 8);
  std::unique_ptr<Bitmap> bitmap = DecodeBitmapResource(testbmp::Dib(p), "part").bitmap;
  ASSERT_TRUE(bitmap);
  DirectDrawSurface* s = f.Offscreen(4, 4, PixelLayout::Rgb32);
  // The 2 by 2 part at (2, 4) covers 4 by 4, so each of its pixels fills a 2 by 2 block: (0, 0)
  // shows (2, 4) and (3, 3) shows (3, 5).
  DDCopyBitmap(s, bitmap.get(), 2, 4, 2, 2);
  auto stored = [&](int x, int y) { return EncodeColour(PixelLayout::Rgb32, p.pixels[std::size_t(y * 8 + x)]); };
  EXPECT_EQ(s->PixelValue(0, 0), stored(2, 4));
  EXPECT_EQ(s->PixelValue(3, 3), stored(3, 5));
  EXPECT_EQ(bitmap->SelectedInto(), nullptr) << "the memory context was deleted";
  // Here 8 by 8 shrinks to 4 by 4. Surface pixel (3, 3) stands for the block from (6, 6) to (7,
  // 7), and the check expects the last pixel of that block.
  DDCopyBitmap(s, bitmap.get(), 0, 0, 0, 0);  // 0 stands for the whole bitmap
  EXPECT_EQ(s->PixelValue(3, 3), stored(7, 7));
}

TEST_F(DDUtilsTest, LoadingAndCopyingFailuresRaiseTheirTexts) {
  SurfaceFixture f(PixelLayout::Rgb32);
  std::unique_ptr<Bitmap> bitmap(CreateBitmap(2, 2, 24, {}));
  DirectDrawSurface* s = f.Offscreen(2, 2, PixelLayout::Rgb32);
  EXPECT_EQ(Raised([&] { DDCopyBitmap(nullptr, bitmap.get(), 0, 0, 0, 0); }), "Invalid parameters for DDCopyBitmap");
  EXPECT_EQ(Raised([&] { DDCopyBitmap(s, nullptr, 0, 0, 0, 0); }), "Invalid parameters for DDCopyBitmap");
  DDSURFACEDESC desc;
  desc.dwSize = kSurfaceDescSize;
  // A locked surface refuses a device context, which is how the test reaches the GetDC failure
  // with valid arguments.
  ASSERT_EQ(s->Lock(nullptr, &desc, 0, nullptr), DD_OK);
  EXPECT_EQ(Raised([&] { DDCopyBitmap(s, bitmap.get(), 0, 0, 0, 0); }), "GetDC failed for DirectDraw surface");
  EXPECT_EQ(bitmap->SelectedInto(), nullptr) << "given back on the failing path too";
  s->Unlock(nullptr);

  std::string missing = folder.Path("nothing.bmp");
  EXPECT_EQ(Raised([&] { DDSurfaceFromBitmap(f.dd, missing, 0, 0); }), "Unable to load bitmap " + missing);
  // These 16 bytes hold the signature, the pixel offset 54 and the start of a header size of 40,
  // then stop. The file opens but cannot be decoded, and it gives the same text as a missing one.
  std::string broken = folder.Write("broken.bmp", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0});
  EXPECT_EQ(Raised([&] { DDSurfaceFromBitmap(f.dd, broken, 0, 0); }), "Unable to load bitmap " + broken);
  EXPECT_EQ(Raised([&] { DDRefillSurface(s, broken); }), "Unable to load bitmap " + broken);
  AddResource("Fine", Direct(2, 2));
  // The picture loads, so the failure comes from the later step of creating the surface.
  EXPECT_EQ(Raised([&] { DDSurfaceFromBitmap(nullptr, "Fine", 0, 0); }), "CreateSurface failed");
  DirectDraw* idle = nullptr;
  ASSERT_EQ(DirectDrawCreate(&f.display, &idle, nullptr), DD_OK);  // no cooperative level: no surfaces
  EXPECT_EQ(Raised([&] { DDSurfaceFromBitmap(idle, "Fine", 0, 0); }), "CreateSurface failed");
  idle->Release();
}

// ---- DDNativeColor

class NativeColorTest : public DDUtilsTest {
 protected:
  // Builds a ramp where entry i is (i, 0, 255 - i), so the nearest index can be worked out by
  // hand, and puts 77 in the top left pixel as the value each call must leave in place.
  void SetUp() override {
    std::array<PALETTEENTRY, 256> entries{};
    for (std::size_t i = 0; i < 256; ++i) entries[i] = {std::uint8_t(i), 0, std::uint8_t(255 - i), 0};
    ASSERT_EQ(f.dd->CreatePalette(DDPCAPS_8BIT, entries.data(), &palette, nullptr), DD_OK);
    back = f.Offscreen(4, 4, PixelLayout::Palette8);
    ASSERT_EQ(back->SetPalette(palette), DD_OK);
    SurfaceFixture::Poke(back, 0, 0, 77);
  }

  SurfaceFixture f{PixelLayout::Palette8};
  DirectDrawPalette* palette = nullptr;
  DirectDrawSurface* back = nullptr;
};

TEST_F(NativeColorTest, FindsTheNearestIndexAndPutsThePixelBack) {
  EXPECT_EQ(DDNativeColor(back, RGB(200, 0, 55)), 200u);
  // No entry is (9, 0, 250): red points to 9 and blue to 5. The squared distance is 4 + 4 = 8 at
  // index 7, against 10 at both 6 and 8.
  EXPECT_EQ(DDNativeColor(back, RGB(9, 0, 250)), 7u);
  EXPECT_EQ(back->PixelValue(0, 0), 77u);
  EXPECT_FALSE(back->HasDC());
  EXPECT_FALSE(back->IsLocked());
}

TEST_F(NativeColorTest, TheInvalidColourTouchesNothingAndGivesTheFirstByte) {
  HDC dc = nullptr;
  // 0xFFFFFFFF is the invalid colour, so no pixel is set and the value read back is the 77 already
  // there. The GetDC below succeeds only if no device context was left open.
  EXPECT_EQ(DDNativeColor(back, 0xFFFFFFFF), 77u);
  EXPECT_EQ(back->PixelValue(0, 0), 77u);
  EXPECT_EQ(back->GetDC(&dc), DD_OK);
  back->ReleaseDC(dc);
}

TEST_F(NativeColorTest, WaitsOutStillDrawingAndGivesUpOnFailure) {
  // A busy surface is a passing state, so the call has to try again and still find entry 10, which
  // is exactly (10, 0, 245).
  back->SimulateStillDrawing(3);
  EXPECT_EQ(DDNativeColor(back, RGB(10, 0, 245)), 10u);
  DDSURFACEDESC desc;
  desc.dwSize = kSurfaceDescSize;
  ASSERT_EQ(back->Lock(nullptr, &desc, 0, nullptr), DD_OK);
  // The failure value lies outside 0 to 255, so on an 8-bit surface it cannot be mistaken for a
  // palette index. A lost surface and a null one give the same value below.
  EXPECT_EQ(DDNativeColor(back, RGB(10, 0, 245)), 0xFFFFFFFFu) << "locked: no device context, no lock";
  back->Unlock(nullptr);
  EXPECT_EQ(back->PixelValue(0, 0), 77u);
  back->SimulateLoss();
  EXPECT_EQ(DDNativeColor(back, RGB(10, 0, 245)), 0xFFFFFFFFu);
  EXPECT_EQ(DDNativeColor(nullptr, RGB(10, 0, 245)), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace mirelon
