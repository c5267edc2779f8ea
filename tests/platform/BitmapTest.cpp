// Bitmaps: reading .bmp files and resources (good and broken), memory contexts, StretchBlt, LoadImage.
#include "platform/Bitmap.h"
#include "platform/BmpFile.h"
#include "tests/platform/BmpBuilder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>

#include <memory>
#include <random>

namespace platform {
namespace {

using testbmp::Picture;

struct BitmapDeleter {
  void operator()(Bitmap* b) const { DeleteObject(b); }
};
using BitmapPtr = std::unique_ptr<Bitmap, BitmapDeleter>;

// A picture whose every pixel differs from its neighbours: index (x + 3y) mod colours, or a colour
// made of x and y.
Picture Pattern(int width, int height, int bits, bool topDown = false) {
  Picture p;
  p.width = width;
  p.height = height;
  p.bits = bits;
  p.topDown = topDown;
  if (bits <= 8) {
    int colours = 1 << bits;
    for (int i = 0; i < colours; ++i)
      p.table.push_back(RGB(std::uint8_t(i * 8), std::uint8_t(255 - i), std::uint8_t(i * 3)));
  }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      p.pixels.push_back(bits <= 8 ? std::uint32_t((x + 3 * y) % (1 << bits))
                                   : RGB(std::uint8_t(x * 40), std::uint8_t(y * 40), std::uint8_t(x * 8 + y * 16)));
  return p;
}

COLORREF Expected(const Picture& p, int x, int y) {
  std::uint32_t v = p.pixels[std::size_t(y) * std::size_t(p.width) + std::size_t(x)];
  if (p.bits <= 8) return p.table[v];
  if (p.bits == 16) return DecodeColour(PixelLayout::Rgb555, EncodeColour(PixelLayout::Rgb555, v));
  return v;
}

void ExpectPicture(const Bitmap& bitmap, const Picture& p, const std::string& what) {
  ASSERT_EQ(bitmap.Width(), p.width) << what;
  ASSERT_EQ(bitmap.Height(), p.height) << what;
  EXPECT_EQ(bitmap.BitsPerPixel(), p.bits) << what;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      ASSERT_EQ(bitmap.ReadColour(x, y), Expected(p, x, y)) << what << " at " << x << "," << y;
}

TEST(BmpLoader, ReadsAHandWrittenFile) {
  // 3 x 2, 8 bits, two colours, bottom row stored first, rows padded to 4 bytes.
  const std::vector<std::uint8_t> file = {
      'B',  'M',  70,   0, 0,    0,    0,    0, 0, 0, 62, 0, 0, 0,        // file header, rows at 62
      40,   0,    0,    0, 3,    0,    0,    0, 2, 0, 0,  0, 1, 0, 8, 0,  // size, width 3, height 2, planes, bits
      0,    0,    0,    0, 8,    0,    0,    0, 0, 0, 0,  0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,  // 2 colours used
      0x10, 0x20, 0x30, 0, 0xFF, 0x00, 0x00, 0,  // blue-green-red: (30,20,10), (0,0,FF)
      1,    0,    0,    0,                       // bottom row: 1 0 0
      0,    1,    1,    0,                       // top row:    0 1 1
  };
  BitmapLoad load = DecodeBitmapFile(file, "hand.bmp");
  ASSERT_TRUE(load.bitmap) << load.error;
  const Bitmap& b = *load.bitmap;
  EXPECT_EQ(b.ColourTable().size(), 2u);
  EXPECT_EQ(b.ReadColour(0, 0), RGB(0x30, 0x20, 0x10));
  EXPECT_EQ(b.ReadColour(1, 0), RGB(0, 0, 0xFF));
  EXPECT_EQ(b.ReadColour(2, 0), RGB(0, 0, 0xFF));
  EXPECT_EQ(b.ReadColour(0, 1), RGB(0, 0, 0xFF));
  EXPECT_EQ(b.ReadColour(1, 1), RGB(0x30, 0x20, 0x10));
  EXPECT_EQ(b.IndexAt(0, 1), 1);
}

TEST(BmpLoader, ReadsEveryDepthInBothRowOrdersAsFileAndAsResource) {
  for (int bits : {1, 4, 8, 16, 24, 32}) {
    for (bool topDown : {false, true}) {
      // Odd widths make every row need padding.
      Picture p = Pattern(bits == 1 ? 13 : 7, 5, bits, topDown);
      std::string what = std::to_string(bits) + (topDown ? " bits top-down" : " bits bottom-up");
      BitmapLoad file = DecodeBitmapFile(testbmp::File(p), "p.bmp");
      ASSERT_TRUE(file.bitmap) << what << ": " << file.error;
      ExpectPicture(*file.bitmap, p, what + " file");
      BitmapLoad resource = DecodeBitmapResource(testbmp::Dib(p), "P");
      ASSERT_TRUE(resource.bitmap) << what << ": " << resource.error;
      ExpectPicture(*resource.bitmap, p, what + " resource");
    }
  }
}

TEST(BmpLoader, HonoursShortTablesGapsAndLongerHeaders) {
  Picture shortTable = Pattern(6, 3, 8);
  shortTable.table.resize(20);
  for (auto& v : shortTable.pixels) v %= 20;
  shortTable.gap = 6;
  shortTable.headerSize = 124;
  for (const auto& bytes : {testbmp::File(shortTable)}) {
    BitmapLoad load = DecodeBitmapFile(bytes, "short.bmp");
    ASSERT_TRUE(load.bitmap) << load.error;
    EXPECT_EQ(load.bitmap->ColourTable().size(), 20u);
    ExpectPicture(*load.bitmap, shortTable, "short table with gap");
  }
  // An index past the table's end reads as black rather than past the table.
  Picture stray = Pattern(2, 1, 8);
  stray.table.resize(2);
  stray.pixels = {1, 200};
  BitmapLoad load = DecodeBitmapFile(testbmp::File(stray), "stray.bmp");
  ASSERT_TRUE(load.bitmap) << load.error;
  EXPECT_EQ(load.bitmap->ReadColour(1, 0), RGB(0, 0, 0));
}

struct Breakage {
  const char* what;
  std::size_t offset;               // byte to change, or the length to cut to
  std::vector<std::uint8_t> bytes;  // new bytes at offset; empty: cut the file there
  const char* message;              // part of the expected error
};

TEST(BmpLoader, BrokenFilesGiveAClearErrorNamingTheFault) {
  Picture p = Pattern(5, 4, 8);
  const std::vector<std::uint8_t> good = testbmp::File(p);
  const std::size_t rows = good.size() - 4 * 8;  // where the rows begin
  const Breakage cases[] = {
      {"empty", 0, {}, "too short"},
      {"cut file header", 10, {}, "too short"},
      {"no signature", 0, {'P', 'K'}, "not a .bmp"},
      {"cut before header", 14, {}, "before the information header"},
      {"old header", 14, {12, 0, 0, 0}, "header size 12"},
      {"cut header", 30, {}, "inside the information header"},
      {"zero width", 18, {0, 0, 0, 0}, "width 0"},
      {"negative width", 18, {0xFF, 0xFF, 0xFF, 0xFF}, "width -1"},
      {"zero height", 22, {0, 0, 0, 0}, "height 0"},
      {"huge height", 22, {0, 0, 0, 0x40}, "out of range"},
      {"huge picture", 18, {0xFF, 0x7F, 0, 0, 0xFF, 0x7F, 0, 0}, "too large"},
      {"many rows, few bytes", 22, {0xFF, 0x7F, 0, 0}, "pixel rows end early"},
      {"two planes", 26, {2, 0}, "plane"},
      {"odd bit count", 28, {7, 0}, "bit count 7"},
      {"compressed", 30, {1, 0, 0, 0}, "compressed"},
      {"too many colours", 46, {0x2C, 0x01, 0, 0}, "colour count 300"},
      {"cut colour table", 54 + 100, {}, "inside the colour table"},
      {"rows before table end", 10, {60, 0, 0, 0}, "points into the header"},
      {"rows past the end", 10, {0xFF, 0xFF, 0, 0}, "pixel rows end early"},
      {"last row cut", good.size() - 1, {}, "pixel rows end early"},
      {"rows cut", rows + 3, {}, "pixel rows end early"},
  };
  for (const Breakage& c : cases) {
    std::vector<std::uint8_t> bytes = good;
    if (c.bytes.empty())
      bytes.resize(c.offset);
    else
      std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + std::ptrdiff_t(c.offset));
    BitmapLoad load = DecodeBitmapFile(bytes, "broken.bmp");
    EXPECT_FALSE(load.bitmap) << c.what;
    EXPECT_NE(load.error.find(c.message), std::string::npos) << c.what << ": " << load.error;
    EXPECT_EQ(load.error.rfind("broken.bmp: ", 0), 0u) << c.what << ": " << load.error;
    EXPECT_NE(load.error.find("(offset "), std::string::npos) << c.what << ": " << load.error;
  }
}

TEST(BmpLoader, NoPrefixOrScrambleOfAGoodFileCrashes) {
  // Every cut and a few thousand random byte changes: each must load or fail cleanly. Run under
  // the address sanitizer this also proves that no read leaves the bytes.
  for (int bits : {4, 8, 24}) {
    const std::vector<std::uint8_t> good = testbmp::File(Pattern(9, 7, bits));
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
      std::vector<std::uint8_t> bytes(good.begin(), good.begin() + std::ptrdiff_t(cut));
      BitmapLoad load = DecodeBitmapFile(bytes, "cut.bmp");
      EXPECT_FALSE(load.bitmap) << bits << " bits cut at " << cut;
      std::vector<std::uint8_t> dib(good.begin() + 14, good.begin() + std::ptrdiff_t(std::max<std::size_t>(cut, 14)));
      EXPECT_FALSE(DecodeBitmapResource(dib, "cut").bitmap) << bits << " bits resource cut at " << cut;
    }
    std::mt19937 random(1234 + unsigned(bits));
    for (int round = 0; round < 2000; ++round) {
      std::vector<std::uint8_t> bytes = good;
      for (int change = 0; change < 3; ++change) bytes[random() % 70 % bytes.size()] = std::uint8_t(random());
      BitmapLoad load = DecodeBitmapFile(bytes, "scrambled.bmp");
      EXPECT_TRUE(load.bitmap || !load.error.empty());
    }
  }
}

TEST(BmpLoader, FilesAreReadFromDiskAndMissingOnesSaySo) {
  testbmp::TempFolder folder;
  Picture p = Pattern(4, 3, 24);
  std::string path = folder.Write("disk.bmp", testbmp::File(p));
  BitmapLoad load = LoadBitmapFile(path);
  ASSERT_TRUE(load.bitmap) << load.error;
  ExpectPicture(*load.bitmap, p, "from disk");
  // What cannot be read says so with the name and the reason, at once: no wait on a FIFO.
  std::filesystem::create_directory(folder.Path("folder.bmp"));
  ASSERT_EQ(mkfifo(folder.Path("fifo.bmp").c_str(), 0600), 0);
  const std::pair<std::string, std::string> cases[] = {
      {folder.Path("none.bmp"), "No such file or directory"},
      {folder.Path("folder.bmp"), "is a folder"},
      {folder.Path("fifo.bmp"), "is not a regular file"},
  };
  for (const auto& [name, reason] : cases) {
    BitmapLoad refused = LoadBitmapFile(name);
    EXPECT_FALSE(refused.bitmap);
    EXPECT_EQ(refused.error, name + ": " + reason);
  }
}

TEST(Resources, NamesIgnoreCaseAndFilesLoseTheirHeaderAndGap) {
  ResourceModule module;
  Picture p = Pattern(3, 2, 8);
  p.gap = 10;
  EXPECT_FALSE(module.AddBitmapFile("Vimb1", testbmp::File(p)));
  std::optional<std::span<const std::uint8_t>> found = module.FindBitmap("VIMB1");
  ASSERT_TRUE(found);
  p.gap = 0;
  std::vector<std::uint8_t> dib = testbmp::Dib(p);
  EXPECT_EQ(std::vector<std::uint8_t>(found->begin(), found->end()), dib) << "packed like a compiled resource";
  EXPECT_TRUE(module.FindBitmap("vimb1"));
  EXPECT_FALSE(module.FindBitmap("vimb"));
  std::optional<std::string> refused = module.AddBitmapFile("bad", std::vector<std::uint8_t>{'B', 'M', 0});
  ASSERT_TRUE(refused);
  EXPECT_FALSE(module.FindBitmap("bad"));
  module.Remove("VimB1");
  EXPECT_FALSE(module.FindBitmap("Vimb1"));
}

TEST(LoadImage, TakesResourcesOrFilesAndScalesOnRequest) {
  testbmp::TempFolder folder;
  ResourceModule module;
  Picture fromResource = Pattern(4, 2, 8);
  module.AddBitmap("Sheet", testbmp::Dib(fromResource));
  Picture fromFile = Pattern(6, 3, 24);
  std::string path = folder.Write("file.bmp", testbmp::File(fromFile));

  BitmapPtr resource(LoadImage(&module, "SHEET", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  ASSERT_TRUE(resource);
  ExpectPicture(*resource, fromResource, "resource");
  BitmapPtr file(LoadImage(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  ASSERT_TRUE(file);
  ExpectPicture(*file, fromFile, "file");

  BitmapPtr doubled(LoadImage(&module, "Sheet", IMAGE_BITMAP, 8, 0, 0));
  ASSERT_TRUE(doubled);
  EXPECT_EQ(doubled->Width(), 8);
  EXPECT_EQ(doubled->Height(), 2);
  EXPECT_EQ(doubled->BitsPerPixel(), 8) << "scaling keeps the format";
  for (int x = 0; x < 8; ++x) EXPECT_EQ(doubled->ReadColour(x, 1), resource->ReadColour(x / 2, 1));

  EXPECT_FALSE(LoadImage(&module, "missing", IMAGE_BITMAP, 0, 0, 0));
  EXPECT_FALSE(LoadImage(nullptr, "Sheet", IMAGE_BITMAP, 0, 0, 0)) << "no module, no resources";
  EXPECT_FALSE(LoadImage(&module, path, IMAGE_BITMAP, 0, 0, 0)) << "a path is no resource name";
  EXPECT_FALSE(LoadImage(nullptr, folder.Path("none.bmp"), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  EXPECT_FALSE(LoadImage(&module, "Sheet", 1, 0, 0, 0)) << "only bitmaps";
  EXPECT_FALSE(LoadImage(&module, "Sheet", IMAGE_BITMAP, -1, 0, 0));
}

TEST(MemoryDC, SelectsOneBitmapAtATimeAndNeverDangles) {
  BitmapPtr first(CreateBitmap(4, 4, 24, {}));
  BitmapPtr second(CreateBitmap(2, 2, 8, {RGB(0, 0, 0), RGB(255, 255, 255)}));
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SetPixel(dc, 0, 0, RGB(1, 2, 3)), CLR_INVALID) << "nothing selected yet";
  EXPECT_EQ(SelectObject(dc, first.get()), nullptr);
  EXPECT_EQ(SetPixel(dc, 1, 1, RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 24);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 4);

  HDC other = CreateCompatibleDC(dc);
  EXPECT_EQ(SelectObject(other, first.get()), nullptr) << "already selected elsewhere";
  EXPECT_EQ(other->Target(), nullptr);
  EXPECT_EQ(DeleteObject(first.get()), 0) << "a selected bitmap is not deleted";

  EXPECT_EQ(SelectObject(dc, second.get()), first.get());
  EXPECT_EQ(first->SelectedInto(), nullptr);
  EXPECT_EQ(SetPixel(dc, 0, 0, RGB(200, 190, 180)), RGB(255, 255, 255)) << "nearest table colour";
  EXPECT_EQ(second->IndexAt(0, 0), 1);
  EXPECT_EQ(DeleteDC(dc), 1);
  EXPECT_EQ(second->SelectedInto(), nullptr) << "deleting the context deselects";

  // A bitmap freed while selected takes itself out of the context.
  Bitmap* doomed = CreateBitmap(1, 1, 32, {});
  SelectObject(other, doomed);
  delete doomed;
  EXPECT_EQ(other->Target(), nullptr);
  EXPECT_EQ(GetPixel(other, 0, 0), CLR_INVALID);
  EXPECT_EQ(DeleteDC(other), 1);
  EXPECT_EQ(DeleteDC(nullptr), 0);
}

TEST(MemoryDC, GetObjectReportsSizeAndDepth) {
  BitmapPtr bitmap(CreateBitmap(13, 7, 4, std::vector<COLORREF>(16, RGB(0, 0, 0))));
  BITMAP info;
  ASSERT_EQ(GetObject(bitmap.get(), &info), 1);
  EXPECT_EQ(info.bmWidth, 13);
  EXPECT_EQ(info.bmHeight, 7);
  EXPECT_EQ(info.bmBitsPixel, 4);
  EXPECT_EQ(info.bmWidthBytes, 8);
  EXPECT_EQ(GetObject(nullptr, &info), 0);
  EXPECT_FALSE(CreateBitmap(0, 1, 24, {}));
  EXPECT_FALSE(CreateBitmap(1, 1, 8, {}));
  EXPECT_FALSE(CreateBitmap(1, 1, 12, {}));
}

class StretchBltTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source.reset(CreateBitmap(4, 2, 24, {}));
    dest.reset(CreateBitmap(8, 6, 24, {}));
    sourceDC = CreateCompatibleDC(nullptr);
    destDC = CreateCompatibleDC(nullptr);
    SelectObject(sourceDC, source.get());
    SelectObject(destDC, dest.get());
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) SetPixel(sourceDC, x, y, Mark(x, y));
  }
  void TearDown() override {
    DeleteDC(sourceDC);
    DeleteDC(destDC);
  }
  static COLORREF Mark(int x, int y) { return RGB(std::uint8_t(10 + x), std::uint8_t(20 + y), 99); }

  BitmapPtr source, dest;
  HDC sourceDC = nullptr, destDC = nullptr;
};

TEST_F(StretchBltTest, CopiesOneToOne) {
  ASSERT_EQ(StretchBlt(destDC, 1, 2, 4, 2, sourceDC, 0, 0, 4, 2, SRCCOPY), 1);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(GetPixel(destDC, 1 + x, 2 + y), Mark(x, y));
  EXPECT_EQ(GetPixel(destDC, 0, 2), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(destDC, 5, 2), RGB(0, 0, 0));
}

TEST_F(StretchBltTest, StretchesAndShrinksToTheNearestPixel) {
  ASSERT_EQ(StretchBlt(destDC, 0, 0, 8, 6, sourceDC, 0, 0, 4, 2, SRCCOPY), 1);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(GetPixel(destDC, x, y), Mark(x / 2, y / 3)) << x << "," << y;
  // Shrinking the 8 x 6 picture to 2 x 2 picks the source pixel under each destination centre.
  ASSERT_EQ(StretchBlt(sourceDC, 0, 0, 2, 2, destDC, 0, 0, 8, 6, SRCCOPY), 1);
  EXPECT_EQ(GetPixel(sourceDC, 0, 0), Mark(1, 0));
  EXPECT_EQ(GetPixel(sourceDC, 1, 1), Mark(3, 1));
}

TEST_F(StretchBltTest, CutsAtTheEdgesOfBothBitmaps) {
  ASSERT_EQ(StretchBlt(destDC, -2, 5, 4, 2, sourceDC, 0, 0, 4, 2, SRCCOPY), 1);
  EXPECT_EQ(GetPixel(destDC, 0, 5), Mark(2, 0));
  EXPECT_EQ(GetPixel(destDC, 1, 5), Mark(3, 0));
  EXPECT_EQ(GetPixel(destDC, 2, 5), RGB(0, 0, 0));
  // A source rectangle reaching past the source leaves those destination pixels alone.
  ASSERT_EQ(StretchBlt(destDC, 4, 0, 4, 1, sourceDC, 2, 1, 4, 1, SRCCOPY), 1);
  EXPECT_EQ(GetPixel(destDC, 4, 0), Mark(2, 1));
  EXPECT_EQ(GetPixel(destDC, 5, 0), Mark(3, 1));
  EXPECT_EQ(GetPixel(destDC, 6, 0), RGB(0, 0, 0));
  EXPECT_EQ(StretchBlt(destDC, 100000, -100000, 2000000000, 2000000000, sourceDC, 0, 0, 4, 2, SRCCOPY), 1);
}

TEST_F(StretchBltTest, RefusesWhatItCannotDo) {
  EXPECT_EQ(StretchBlt(destDC, 0, 0, 0, 2, sourceDC, 0, 0, 4, 2, SRCCOPY), 0);
  EXPECT_EQ(StretchBlt(destDC, 0, 0, -4, 2, sourceDC, 0, 0, 4, 2, SRCCOPY), 0) << "no mirroring";
  EXPECT_EQ(StretchBlt(destDC, 0, 0, 4, 2, sourceDC, 0, 0, 4, 0, SRCCOPY), 0);
  EXPECT_EQ(StretchBlt(destDC, 0, 0, 4, 2, sourceDC, 0, 0, 4, 2, 12345), 0);
  EXPECT_EQ(StretchBlt(nullptr, 0, 0, 4, 2, sourceDC, 0, 0, 4, 2, SRCCOPY), 0);
  HDC empty = CreateCompatibleDC(nullptr);
  EXPECT_EQ(StretchBlt(destDC, 0, 0, 4, 2, empty, 0, 0, 4, 2, SRCCOPY), 0);
  DeleteDC(empty);
}

}  // namespace
}  // namespace platform
