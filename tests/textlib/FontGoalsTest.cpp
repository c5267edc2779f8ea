// The built-in Hangul font measured against the font it is derived from, GNU Unifont (Debian
// package unifont): syllables drawn exactly as there, and syllables told apart as there.
// Skipped when Unifont's hex glyphs are not installed.
#include "PlotRecorder.h"

#include <iconv.h>

#include <bitset>
#include <fstream>
#include <map>
#include <vector>

namespace {

using namespace jttest;

using TCell = std::bitset<256>;  // pixel (row, column) is bit 16 * row + column

const char* const UnifontHex = "/usr/share/unifont/unifont.hex";

// The 16 x 16 glyphs of unifont.hex ("CODE:64 hex digits" lines), by code point.
std::map<char32_t, TCell> ReadWideGlyphs(const char* path) {
  std::map<char32_t, TCell> glyphs;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const auto colon = line.find(':');
    if (colon == std::string::npos || line.size() - colon - 1 != 64) continue;
    TCell cell;
    for (int p = 0; p < 256; ++p) {
      const int nibble = std::stoi(line.substr(colon + 1 + p / 4, 1), nullptr, 16);
      if (nibble & (8 >> (p % 4))) cell.set(std::size_t(p));
    }
    glyphs[char32_t(std::stoul(line.substr(0, colon), nullptr, 16))] = cell;
  }
  return glyphs;
}

// The code point of a Wansung pair (glibc's EUC-KR converter).
char32_t CodePointOf(int lead, int trail) {
  iconv_t cd = iconv_open("UTF-32LE", "EUC-KR");
  if (cd == iconv_t(-1)) return 0;
  char in[2] = {char(lead), char(trail)};
  unsigned char out[4] = {};
  char* src = in;
  char* dst = reinterpret_cast<char*>(out);
  std::size_t srcLeft = 2, dstLeft = 4;
  const std::size_t result = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  if (result == std::size_t(-1) || dstLeft != 0) return 0;
  return char32_t(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
}

struct TSyllableCell {
  char32_t Code;
  TCell Drawn;   // by the library with its built-in font
  TCell Source;  // in Unifont
};

class TFontGoals : public TJamotypeTest {
 protected:
  // The 2350 KS X 1001 syllables in Wansung order, drawn and from the source.
  static const std::vector<TSyllableCell>& Syllables() {
    static const std::vector<TSyllableCell> syllables = [] {
      std::vector<TSyllableCell> list;
      const auto source = ReadWideGlyphs(UnifontHex);
      InitializeJt(RecordPlot);
      SetHangulUnit(0);
      for (int n = 0; n < 2350; ++n) {
        const int lead = 0xB0 + n / 94, trail = 0xA1 + n % 94;
        TSyllableCell cell{CodePointOf(lead, trail), {}, {}};
        for (const TPlot& p : PrintAndRecord(0, 0, Bytes({lead, trail}))) cell.Drawn.set(std::size_t(16 * p.Y + p.X));
        const auto found = source.find(cell.Code);
        if (found != source.end()) cell.Source = found->second;
        list.push_back(cell);
      }
      FinalizeJt();
      return list;
    }();
    return syllables;
  }

  void SetUp() override {
    TJamotypeTest::SetUp();
    if (!std::ifstream(UnifontHex)) GTEST_SKIP() << UnifontHex << " not installed (package unifont)";
    for (const TSyllableCell& s : Syllables()) {
      ASSERT_GE(s.Code, 0xAC00u);
      ASSERT_TRUE(s.Source.any()) << "Unifont lacks U+" << std::hex << unsigned(s.Code);
    }
  }

  static const TSyllableCell& Of(char32_t code) {
    for (const TSyllableCell& s : Syllables())
      if (s.Code == code) return s;
    ADD_FAILURE() << "not a KS X 1001 syllable: U+" << std::hex << unsigned(code);
    return Syllables().front();
  }
};

std::string Utf8Of(char32_t c) {
  return {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
}

// The composition rules pick each jamo's glyph by few neighbours, while the source places jamo by
// more of them, so not every syllable can be exact: there are 181 disjoint small groups of
// syllables that no choice of glyphs makes exact together, so at most 2169 of the 2350 can be.
// The font holds 2049 (a few jamo are drawn by hand, at the cost of some exact syllables, so that
// others read right); fewer means the font got worse.
TEST_F(TFontGoals, KeepsSyllablesIdenticalToTheSource) {
  int identical = 0;
  for (const TSyllableCell& s : Syllables()) identical += s.Drawn == s.Source;
  EXPECT_GE(identical, 2049);
}

// Every pair of syllables that the source tells apart by 8 pixels or more differs in 6 or more.
TEST_F(TFontGoals, SyllablesTheSourceTellsApartStayApart) {
  const auto& syllables = Syllables();
  std::size_t closest = 256;
  std::string closestPair;
  int tooClose = 0;
  for (std::size_t a = 0; a < syllables.size(); ++a) {
    for (std::size_t b = a + 1; b < syllables.size(); ++b) {
      if ((syllables[a].Source ^ syllables[b].Source).count() < 8) continue;
      const std::size_t drawn = (syllables[a].Drawn ^ syllables[b].Drawn).count();
      if (drawn < closest) {
        closest = drawn;
        closestPair = Utf8Of(syllables[a].Code) + Utf8Of(syllables[b].Code);
      }
      tooClose += drawn < 6;
    }
  }
  EXPECT_GE(closest, 6u) << tooClose << " pairs closer than 6 pixels; the closest: " << closestPair;
}

// Pairs of common syllables that differ in a small stroke only (ㅇ or ㅁ above ㅝ ㅟ, ㅜ or ㅠ).
TEST_F(TFontGoals, LookalikePairsDifferInSixPixelsOrMore) {
  const struct {
    char32_t A, B;
  } pairs[] = {{U'원', U'뭔'}, {U'월', U'뭘'}, {U'윈', U'뮌'}, {U'운', U'윤'},
               {U'준', U'쥰'}, {U'군', U'균'}, {U'문', U'뮨'}};
  for (const auto& [a, b] : pairs) {
    SCOPED_TRACE(Utf8Of(a) + "/" + Utf8Of(b));
    EXPECT_GE((Of(a).Drawn ^ Of(b).Drawn).count(), 6u);
  }
}

}  // namespace
