// The PCX loader: names, placement, palettes, run-length decoding across blocks, bad files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <fstream>

#include <QImage>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "Pcx.h"
#include "game/launcher/ImageSub.h"

namespace {

// A PCX file built byte by byte, so that each case controls exactly what the loader sees.
struct PcxFields {
  std::uint8_t Manufacturer = 10;
  std::uint8_t BitsPerPixel = 8;
  std::uint16_t XMin = 0, YMin = 0, XMax = 0, YMax = 0;
  std::vector<std::uint8_t> Data;  // the coded pixels
  bool WithPalette = true;
  std::uint8_t Marker = 12;
};

std::array<std::uint8_t, 3> Entry(int i) {
  return {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i * 7)};
}

std::vector<std::uint8_t> PcxFile(const PcxFields& fields) {
  std::vector<std::uint8_t> out(128, 0);
  out[0] = fields.Manufacturer;
  out[1] = 5;
  out[2] = 1;
  out[3] = fields.BitsPerPixel;
  auto put = [&](int at, std::uint16_t v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  put(4, fields.XMin);
  put(6, fields.YMin);
  put(8, fields.XMax);
  put(10, fields.YMax);
  for (std::uint8_t byte : fields.Data) out.push_back(byte);
  if (fields.WithPalette) {
    out.push_back(fields.Marker);
    for (int i = 0; i < 256; ++i)
      for (std::uint8_t component : Entry(i)) out.push_back(component);
  }
  return out;
}

// Literal pixels (all below 0xC0) of one value.
std::vector<std::uint8_t> Literals(std::size_t count, std::uint8_t value) {
  return std::vector<std::uint8_t>(count, value);
}

// A loader whose reports are counted instead of beeping and showing boxes.
struct TRecordedLoad {
  explicit TRecordedLoad(QImage* dc = nullptr) : Sub(dc) {
    Sub.Report.Beep = [this] { ++Beeps; };
    Sub.Report.Message = [this](const std::string& m) { Messages.push_back(m); };
  }
  TImageSub Sub;
  int Beeps = 0;
  std::vector<std::string> Messages;
};

bool AllPixelsZero(const TImageSub& sub) {
  for (auto p : sub.Pixels)
    if (p != 0) return false;
  return true;
}

bool PaletteZero(const TImageSub& sub) {
  for (const auto& e : sub.PicturePalette)
    if (e[0] || e[1] || e[2]) return false;
  for (auto c : sub.PictureColors)
    if (c) return false;
  return true;
}

// A picture of w x h whose pixel (x, y) is (x + 3 * y) % 0xC0, coded one literal byte per pixel.
PcxFields Gradient(int w, int h) {
  PcxFields fields;
  fields.XMax = static_cast<std::uint16_t>(w - 1);
  fields.YMax = static_cast<std::uint16_t>(h - 1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) fields.Data.push_back(static_cast<std::uint8_t>((x + 3 * y) % 0xC0));
  return fields;
}

TEST(ImageSub, NewLoaderHoldsNothing) {
  TImageSub sub(nullptr);
  EXPECT_TRUE(AllPixelsZero(sub));
  EXPECT_TRUE(PaletteZero(sub));
}

TEST(ImageSub, NameWithoutDotOpensThePcxFileAndOtherNamesOpenUnchanged) {
  TScratchDir dir;
  WriteBytes("Title.PCX", PcxFile(Gradient(8, 2)));
  WriteBytes("pic.pcx", PcxFile(Gradient(8, 2)));
  std::filesystem::create_directory("folder.pcx");
  ASSERT_EQ(mkfifo("fifo.pcx", 0600), 0);  // no writer: the loader must not wait for one
  std::ofstream("huge.pcx").close();
  std::filesystem::resize_file("huge.pcx", (64u << 20) + 1);  // sparse: past the limit, nothing on disk
  struct Case {
    const char* Name;
    bool Loads;
    const char* Message;
  };
  const Case cases[] = {
      {"Title", true, ""},
      {"pic.pcx", true, ""},
      {"pic", false, "PCX 파일을 찾을 수 없습니다.\r( pic.PCX )"},  // names are case-sensitive here
      {"missing.pcx", false, "PCX 파일을 찾을 수 없습니다.\r( missing.pcx )"},
      {"folder.pcx", false, "PCX 파일을 찾을 수 없습니다.\r( folder.pcx: is a folder )"},
      {"fifo.pcx", false, "PCX 파일을 찾을 수 없습니다.\r( fifo.pcx: is not a regular file )"},
      {"huge.pcx", false, "PCX 파일이 너무 큽니다: 67108865 바이트 (최대 67108864 바이트).\r( huge.pcx )"},
  };
  for (const Case& c : cases) {
    TRecordedLoad load;
    load.Sub.LoadPcx(c.Name, 0, 0, false);
    EXPECT_EQ(load.Sub.At(1, 0) == 1, c.Loads) << c.Name;
    EXPECT_EQ(load.Beeps, c.Loads ? 0 : 1) << c.Name;
    if (c.Loads)
      EXPECT_TRUE(load.Messages.empty()) << c.Name;
    else
      EXPECT_EQ(load.Messages, std::vector<std::string>{c.Message}) << c.Name;
  }
}

TEST(ImageSub, FullPictureShowsItsFirstRowAtTheTop) {
  TScratchDir dir;
  WriteBytes("full.pcx", PcxFile(Gradient(640, 480)));
  QImage dc(640, 480, QImage::Format_RGB32);
  dc.fill(Qt::magenta);
  TRecordedLoad load(&dc);
  load.Sub.LoadPcx("full.pcx", 0, 0, false);
  // Stored bottom-up: the file's first row is the last stored row.
  EXPECT_EQ(load.Sub.Pixels[479 * 640 + 5], 5);
  EXPECT_EQ(load.Sub.Pixels[0 * 640 + 5], (5 + 3 * 479) % 0xC0);
  load.Sub.Show();
  for (auto [x, y] : {std::pair{0, 0}, {5, 0}, {639, 0}, {100, 200}, {639, 479}}) {
    auto e = Entry((x + 3 * y) % 0xC0);
    EXPECT_EQ(dc.pixel(x, y), qRgb(e[0] / 4 * 4, e[1] / 4 * 4, e[2] / 4 * 4)) << x << "," << y;
  }
}

TEST(ImageSub, SmallPictureFillsTheTopLeftAndTheRestShowsEntryZero) {
  TScratchDir dir;
  PcxFields fields;
  fields.XMax = 319;
  fields.YMax = 199;
  for (int row = 0; row < 200; ++row) {
    for (int run = 0; run < 6; ++run) fields.Data.insert(fields.Data.end(), {0xC0 | 50, 7});
    fields.Data.insert(fields.Data.end(), {0xC0 | 20, 7});
  }
  WriteBytes("small.pcx", PcxFile(fields));
  TRecordedLoad load;
  load.Sub.LoadPcx("small.pcx", 0, 0, false);
  EXPECT_EQ(load.Sub.At(0, 0), 7);
  EXPECT_EQ(load.Sub.At(319, 199), 7);
  EXPECT_EQ(load.Sub.At(320, 0), 0);
  EXPECT_EQ(load.Sub.At(0, 200), 0);
  EXPECT_EQ(load.Sub.At(639, 479), 0);
}

TEST(ImageSub, PaletteIsTakenOnlyWithItsMarker) {
  TScratchDir dir;
  PcxFields with = Gradient(30, 30);
  PcxFields without = Gradient(30, 30);
  without.Marker = 11;
  WriteBytes("with.pcx", PcxFile(with));
  WriteBytes("without.pcx", PcxFile(without));

  TRecordedLoad fresh;
  fresh.Sub.LoadPcx("without.pcx", 0, 0, false);
  EXPECT_TRUE(PaletteZero(fresh.Sub)) << "a new loader stays black";

  TRecordedLoad reused;
  reused.Sub.LoadPcx("with.pcx", 0, 0, false);
  reused.Sub.Pixels.fill(9);
  reused.Sub.LoadPcx("without.pcx", 0, 0, false);
  EXPECT_EQ(reused.Sub.At(639, 479), 0) << "pixels are cleared on every load";
  EXPECT_EQ(reused.Sub.PicturePalette[200], (std::array<std::uint8_t, 3>{200 >> 2, 55 >> 2, (200 * 7 & 255) >> 2}))
      << "the previous palette stays";
}

TEST(ImageSub, FullIntensityIs252WhenShownAnd255InTheColourTable) {
  TScratchDir dir;
  PcxFields fields = Gradient(4, 1);
  WriteBytes("p.pcx", PcxFile(fields));
  QImage dc(640, 480, QImage::Format_RGB32);
  TRecordedLoad load(&dc);
  load.Sub.LoadPcx("p.pcx", 0, 0, false);
  // Entry 0 is (0, 255, 0): green at full strength.
  EXPECT_EQ(load.Sub.PictureColors[0], 0x0000FF00u);
  EXPECT_EQ(load.Sub.PicturePalette[0][1], 63);
  load.Sub.Show();
  EXPECT_EQ(dc.pixel(0, 0), qRgb(0, 252, 0));
}

TEST(ImageSub, RunMarkerEndingOneBlockTakesItsValueFromTheNext) {
  TScratchDir dir;
  PcxFields fields;
  fields.XMax = 639;
  fields.YMax = 9;
  // 2047 single pixels fill the first block but its last byte, which is a run marker of 5.
  fields.Data = Literals(2047, 1);
  fields.Data.push_back(0xC0 | 5);
  fields.Data.push_back(0x33);
  fields.Data.push_back(2);
  WriteBytes("block.pcx", PcxFile(fields));
  TRecordedLoad load;
  load.Sub.LoadPcx("block.pcx", 0, 0, false);
  // 2047 pixels are three rows and 127 pixels of the fourth.
  EXPECT_EQ(load.Sub.At(126, 3), 1);
  for (int x = 127; x < 132; ++x) EXPECT_EQ(load.Sub.At(x, 3), 0x33) << x;
  EXPECT_EQ(load.Sub.At(132, 3), 2);
}

TEST(ImageSub, MarkerZeroSetsNoRun) {
  TScratchDir dir;
  PcxFields fields;
  fields.XMax = 3;
  fields.YMax = 0;
  fields.Data = {0xC0, 5, 6, 7, 8};
  WriteBytes("zero.pcx", PcxFile(fields));
  TRecordedLoad load;
  load.Sub.LoadPcx("zero.pcx", 0, 0, false);
  EXPECT_EQ(load.Sub.At(0, 0), 5);
  EXPECT_EQ(load.Sub.At(3, 0), 8);
}

TEST(ImageSub, HeaderOtherThanEightBitPcxBeepsAndDecodesNothing) {
  TScratchDir dir;
  struct Case {
    const char* What;
    std::uint8_t Manufacturer;
    std::uint8_t Bits;
  };
  const Case cases[] = {
      {"16 colours (4 bits per pixel)", 10, 4}, {"1 bit per pixel", 10, 1}, {"not a PCX file", 0x42, 8}};
  for (const Case& c : cases) {
    PcxFields fields = Gradient(16, 16);
    fields.Manufacturer = c.Manufacturer;
    fields.BitsPerPixel = c.Bits;
    WriteBytes("bad.pcx", PcxFile(fields));
    TRecordedLoad load;
    load.Sub.LoadPcx("bad.pcx", 0, 0, false);
    EXPECT_EQ(load.Beeps, 1) << c.What;
    EXPECT_TRUE(load.Messages.empty()) << c.What;
    EXPECT_TRUE(AllPixelsZero(load.Sub)) << c.What;
    EXPECT_EQ(load.Sub.PictureColors[10], 0x0046F50Au) << c.What << ": the palette is read first";
  }
}

TEST(ImageSub, OffsetsPlaceThePictureAndNothingLandsOutsideTheFrame) {
  TScratchDir dir;
  struct Case {
    const char* What;
    int Width, Height;
    std::uint16_t X, Y;
  };
  const Case cases[] = {
      {"inside", 20, 10, 100, 50},
      {"over the right edge", 100, 10, 600, 0},
      {"over the bottom edge", 10, 100, 0, 450},
      {"over the corner", 64, 64, 620, 470},
      {"wholly outside", 10, 10, 700, 500},
      {"wider than the frame", 700, 2, 0, 0},
  };
  for (const Case& c : cases) {
    PcxFields fields = Gradient(c.Width, c.Height);
    fields.Marker = 0;  // no palette: any stray write past the pixels would show in the palette
    WriteBytes("off.pcx", PcxFile(fields));
    TRecordedLoad load;
    load.Sub.LoadPcx("off.pcx", c.X, c.Y, false);
    EXPECT_TRUE(PaletteZero(load.Sub)) << c.What;
    int mismatches = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        int px = x - c.X, py = y - c.Y;
        bool inside = px >= 0 && py >= 0 && px < c.Width && py < c.Height;
        int expected = inside ? (px + 3 * py) % 0xC0 : 0;
        mismatches += load.Sub.At(x, y) != expected;
      }
    EXPECT_EQ(mismatches, 0) << c.What;
  }
}

TEST(ImageSub, RunPastTheEndOfItsRowIsCutThere) {
  TScratchDir dir;
  PcxFields fields;
  fields.XMax = 3;
  fields.YMax = 1;
  fields.Data = {1, 2, 0xC0 | 40, 9, 4, 5, 6, 7};
  WriteBytes("run.pcx", PcxFile(fields));
  TRecordedLoad load;
  load.Sub.LoadPcx("run.pcx", 0, 0, false);
  const int expected[2][6] = {{1, 2, 9, 9, 0, 0}, {4, 5, 6, 7, 0, 0}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(load.Sub.At(x, y), expected[y][x]) << x << "," << y;
}

TEST(ImageSub, DataEndingEarlyLeavesTheRestAtEntryZero) {
  TScratchDir dir;
  PcxFields fields;
  fields.XMax = 639;
  fields.YMax = 479;
  fields.Data = Literals(1000, 3);
  fields.WithPalette = false;  // the file simply stops (it is still longer than the palette block)
  WriteBytes("early.pcx", PcxFile(fields));
  TRecordedLoad load;
  load.Sub.LoadPcx("early.pcx", 0, 0, false);
  EXPECT_EQ(load.Sub.At(639, 0), 3);
  EXPECT_EQ(load.Sub.At(359, 1), 3);
  EXPECT_EQ(load.Sub.At(360, 1), 0);
  EXPECT_EQ(load.Sub.At(0, 479), 0);
}

TEST(ImageSub, FileShorterThanThePaletteBlockIsAReadError) {
  TScratchDir dir;
  WriteBytes("short.pcx", std::vector<std::uint8_t>(500, 0));
  WriteBytes("empty.pcx", {});
  for (const char* name : {"short.pcx", "empty.pcx"}) {
    TRecordedLoad load;
    try {
      load.Sub.LoadPcx(name, 0, 0, false);
      ADD_FAILURE() << name << " loaded";
    } catch (const TPcxReadError& error) {
      EXPECT_NE(std::string(error.what()).find(name), std::string::npos) << error.what();
    }
  }
}

TEST(ImageSub, DrawNowPaintsEveryPixelInFullColour) {
  TScratchDir dir;
  WriteBytes("p.pcx", PcxFile(Gradient(640, 480)));
  QImage dc(640, 480, QImage::Format_RGB32);
  dc.fill(Qt::magenta);
  TRecordedLoad load(&dc);
  load.Sub.LoadPcx("p", 0, 0, true);  // p.PCX does not exist: nothing drawn, the frame untouched
  EXPECT_EQ(dc.pixel(0, 0), qRgb(255, 0, 255));
  load.Sub.LoadPcx("p.pcx", 0, 0, true);
  int mismatches = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      auto e = Entry((x + 3 * y) % 0xC0);
      mismatches += dc.pixel(x, y) != qRgb(e[0], e[1], e[2]);
    }
  EXPECT_EQ(mismatches, 0);
}

TEST(ImageSub, ShowDrawsOnlyWhereThereIsAnImageAndClipsToIt) {
  TImageSub sub(nullptr);
  sub.Show();
  QImage small(10, 10, QImage::Format_RGB32);
  TImageSub clipped(&small);
  clipped.Show();  // a smaller target takes the part that fits
  EXPECT_EQ(small.pixel(9, 9), qRgb(0, 0, 0));
}

TEST(ImageSub, EncoderOfTheTitlePictureRoundTrips) {
  TScratchDir dir;
  assetgen::IndexedImage image(640, 480);
  // Long runs (over 63), single bytes of 0xC0 and above, and noise.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      image.At(x, y) = static_cast<std::uint8_t>(y < 100 ? 200 : y < 200 ? (x * 37 + y * 11) % 256 : x / 100);
  for (int i = 0; i < 256; ++i)
    image.Palette[i] = {static_cast<std::uint8_t>(i), 3, static_cast<std::uint8_t>(255 - i)};
  WriteBytes("round.pcx", assetgen::EncodePcx(image));
  TRecordedLoad load;
  load.Sub.LoadPcx("round.pcx", 0, 0, false);
  int mismatches = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) mismatches += load.Sub.At(x, y) != image.At(x, y);
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(load.Sub.PictureColors[255], 0x000003FFu);
}

}  // namespace
