// Every KS X 1001 syllable draws inside its cell and looks distinct; the game's texts match a golden PNG.
#include "PlotRecorder.h"
#include "PngFile.h"

#include <cstdlib>
#include <map>

namespace {

using namespace jttest;

using TGlyphCoverage = TJamotypeTest;

TEST_F(TGlyphCoverage, EverySyllableDrawsInsideItsCellAndLooksDistinct) {
  InitializeJt(RecordPlot);
  SetHangulUnit(0);
  std::map<std::set<std::pair<int, int>>, int> seen;
  for (int n = 0; n < 2350; ++n) {
    const int lead = 0xB0 + n / 94, trail = 0xA1 + n % 94;
    const auto plots = PrintAndRecord(32, 48, Bytes({lead, trail}));
    const auto pixels = PixelsOf(plots);
    ASSERT_EQ(pixels.size(), plots.size()) << n;  // no pixel twice
    EXPECT_GE(pixels.size(), 12u) << n;
    for (const auto& [x, y] : pixels) ASSERT_TRUE(x >= 32 && x < 48 && y >= 48 && y < 64) << n;
    const auto [previous, fresh] = seen.emplace(pixels, n);
    EXPECT_TRUE(fresh) << "syllables " << previous->second << " and " << n << " look the same";
  }
}

TEST_F(TGlyphCoverage, AsciiGlyphsStayWithinRowsOneToFourteen) {
  InitializeJt(RecordPlot);
  for (int code = 33; code <= 126; ++code) {
    const auto plots = PrintAndRecord(0, 0, Bytes({code}));
    EXPECT_FALSE(plots.empty()) << code;
    for (const TPlot& p : plots) EXPECT_TRUE(p.X < 8 && p.Y >= 1 && p.Y <= 14) << code;
  }
}

// ---------------------------------------------------------------- golden picture

TRgbImage* Canvas = nullptr;

void JAMOTYPE_CALL PlotOnCanvas(std::int32_t x, std::int32_t y, std::int32_t colour) {
  if (x < 0 || y < 0 || x >= Canvas->Width || y >= Canvas->Height) return;
  std::uint8_t* pixel = &Canvas->Pixels[3 * (std::size_t(y) * Canvas->Width + x)];
  pixel[0] = std::uint8_t(colour);
  pixel[1] = std::uint8_t(colour >> 8);
  pixel[2] = std::uint8_t(colour >> 16);
}

constexpr std::int32_t Rgb(int r, int g, int b) { return r | g << 8 | b << 16; }

struct TLine {
  const char* Utf8;
  std::int32_t Colour;
  std::uint8_t Outline;
};

// The caption, the two menus, the closing message and the maker line as the game shows them,
// then every ASCII character.
const TLine SampleLines[] = {
    {"IQ 120 수준 ( 7 판)", Rgb(220, 50, 250), 1},
    {"사용자 정의 (12 판)", Rgb(220, 50, 250), 1},
    {"이번 판 처음부터 다시", Rgb(200, 255, 150), 1},
    {"다음 판으로 워~~프 !", Rgb(150, 155, 255), 1},
    {"시점을 한번 바꿔보자", Rgb(150, 155, 255), 1},
    {"흐흘.. 해답이나 볼까나", Rgb(150, 155, 255), 1},
    {"지겹다.. 이젠 그만하자", Rgb(150, 155, 255), 1},
    {"이번 판 처음 위치대로", Rgb(200, 255, 150), 1},
    {"이전 판으로 워~~프 !", Rgb(150, 155, 255), 1},
    {"다음 판으로 워~~프 !", Rgb(150, 155, 255), 1},
    {"< 이번 판 저장 하자 >", Rgb(150, 155, 255), 1},
    {"흘흘.. 편집을 끝내자.", Rgb(150, 155, 255), 1},
    {"와... 난 천재다...", Rgb(255, 255, 255), 1},
    {"판구성 : 반트렐 팀", Rgb(250, 230, 210), 0},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789", Rgb(255, 255, 255), 0},
    {"abcdefghijklmnopqrstuvwxyz !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", Rgb(255, 255, 255), 0},
};

TRgbImage RenderSampleLines() {
  TRgbImage image;
  image.Width = 8 * 62;
  image.Height = 20 * int(std::size(SampleLines)) + 8;
  image.Pixels.resize(3 * std::size_t(image.Width) * image.Height);
  for (std::size_t k = 0; k < image.Pixels.size(); k += 3) {
    image.Pixels[k] = 40, image.Pixels[k + 1] = 64, image.Pixels[k + 2] = 48;
  }
  Canvas = &image;
  InitializeJt(PlotOnCanvas);
  int y = 6;
  for (const TLine& line : SampleLines) {
    PrintHangul(8, y, Wansung(line.Utf8).c_str(), line.Colour, line.Outline);
    y += 20;
  }
  FinalizeJt();
  Canvas = nullptr;
  return image;
}

TEST_F(TGlyphCoverage, GameTextsMatchTheGoldenPicture) {
  const std::string golden = std::string(TEXTLIB_GOLDEN_DIR) + "/sample_lines.png";
  const TRgbImage actual = RenderSampleLines();
  if (std::getenv("JAMOTYPE_UPDATE_GOLDEN") != nullptr) {
    ASSERT_TRUE(WritePng(golden, actual)) << golden;
    GTEST_SKIP() << "golden picture written: " << golden;
  }
  TRgbImage expected;
  std::string message;
  ASSERT_TRUE(ReadPng(golden, expected, message)) << golden << ": " << message;
  if (expected.Width != actual.Width || expected.Height != actual.Height || expected.Pixels != actual.Pixels) {
    const std::string written = std::string(TEXTLIB_TEST_OUTPUT_DIR) + "/sample_lines.actual.png";
    WritePng(written, actual);
    FAIL() << "the rendering differs from " << golden << "; see " << written
           << " (set JAMOTYPE_UPDATE_GOLDEN=1 to accept it)";
  }
}

}  // namespace
