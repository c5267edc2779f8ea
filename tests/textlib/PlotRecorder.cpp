// Test helpers for the text library: recording plot routines, fixtures and iconv-made Wansung.
#include "PlotRecorder.h"

#include <iconv.h>

#include <cstdlib>
#include <fstream>

namespace jttest {

std::vector<TPlot>& Plots() {
  static std::vector<TPlot> plots;
  return plots;
}

std::vector<TPlot>& OtherPlots() {
  static std::vector<TPlot> plots;
  return plots;
}

void JAMOTYPE_CALL RecordPlot(std::int32_t x, std::int32_t y, std::int32_t colour) {
  Plots().push_back({x, y, colour});
}

void JAMOTYPE_CALL RecordOtherPlot(std::int32_t x, std::int32_t y, std::int32_t colour) {
  OtherPlots().push_back({x, y, colour});
}

std::vector<TPlot> PrintAndRecord(std::int32_t x, std::int32_t y, const std::string& text, std::int32_t colour,
                                  std::uint8_t outline) {
  Plots().clear();
  PrintHangul(x, y, text.c_str(), colour, outline);
  return Plots();
}

std::set<std::pair<int, int>> PixelsOf(const std::vector<TPlot>& plots) {
  std::set<std::pair<int, int>> pixels;
  for (const TPlot& p : plots) pixels.insert({p.X, p.Y});
  return pixels;
}

std::string Wansung(const std::string& utf8) {
  iconv_t cd = iconv_open("EUC-KR", "UTF-8");
  EXPECT_NE(cd, iconv_t(-1));
  if (cd == iconv_t(-1)) return {};
  std::string in = utf8;
  std::string out(in.size() * 2 + 4, '\0');
  char* src = in.data();
  char* dst = out.data();
  std::size_t srcLeft = in.size(), dstLeft = out.size();
  const std::size_t result = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  EXPECT_NE(result, std::size_t(-1)) << utf8;
  out.resize(out.size() - dstLeft);
  return out;
}

std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += char(b);
  return s;
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

std::vector<std::uint8_t> SelfNamingHangulFont() {
  std::vector<std::uint8_t> font(16000, 0);
  for (int n = 0; n < 500; ++n) {
    const int row = n < 152 ? 0 : n < 236 ? 1 : n < 344 ? 2 : 3;
    const int value = n < 344 ? n + 1 : 0xFFFF;
    font[32 * n + 2 * row] = std::uint8_t(value >> 8);
    font[32 * n + 2 * row + 1] = std::uint8_t(value);
  }
  return font;
}

TGlyphIds DecodeGlyphIds(const std::vector<TPlot>& plots, int x, int y) {
  int rows[3] = {0, 0, 0};
  TGlyphIds ids;
  for (const TPlot& p : plots) {
    const int r = p.Y - y, c = p.X - x;
    if (r < 0 || r > 2 || c < 0 || c > 15) {
      ids.Stray = true;
      continue;
    }
    rows[r] |= 0x8000 >> c;
  }
  ids.Initial = rows[0] - 1;
  ids.Medial = rows[1] - 1;
  ids.Final = rows[2] - 1;
  return ids;
}

void TJamotypeTest::SetUp() {
  FinalizeJt();
  Plots().clear();
  OtherPlots().clear();
}

void TJamotypeTest::TearDown() { FinalizeJt(); }

void TFontDirTest::SetUp() {
  TJamotypeTest::SetUp();
  std::string pattern = (std::filesystem::temp_directory_path() / "jamotype-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  Dir = pattern;
  previous_ = std::filesystem::current_path();
  std::filesystem::current_path(Dir);
}

void TFontDirTest::TearDown() {
  std::filesystem::current_path(previous_);
  std::filesystem::remove_all(Dir);
  TJamotypeTest::TearDown();
}

}  // namespace jttest
