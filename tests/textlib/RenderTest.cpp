// Tests of glyph composition and drawing, through the library's exported functions only.
#include "PlotRecorder.h"

#include <algorithm>
#include <climits>
#include <map>

namespace {

using namespace jttest;

using TRender = TJamotypeTest;

// The pixels of glyph 0 of the built-in ASCII font: a small ring in rows 4-10.
std::set<std::pair<int, int>> RingAt(int x, int y) {
  static const int rows[7] = {0x38, 0x44, 0x82, 0x82, 0x82, 0x44, 0x38};
  std::set<std::pair<int, int>> pixels;
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 8; ++c)
      if (rows[r] & (0x80 >> c)) pixels.insert({x + c, y + 4 + r});
  return pixels;
}

std::vector<TPlot> Shifted(std::vector<TPlot> plots, int dx, int dy) {
  for (TPlot& p : plots) p.X += dx, p.Y += dy;
  return plots;
}

std::vector<TPlot> Concatenated(std::vector<TPlot> a, const std::vector<TPlot>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::int32_t Shade(std::int32_t colour, int row) {
  const auto scale = [row](std::uint32_t v) { return (v & 0xFF) * std::uint32_t(24 - row) / 24; };
  const auto k = std::uint32_t(colour);
  return std::int32_t(scale(k >> 16) << 16 | scale(k >> 8) << 8 | scale(k));
}

TEST_F(TRender, NullAndEmptyTextPlotNothing) {
  InitializeJt(RecordPlot);
  PrintHangul(0, 0, nullptr, 0xFFFFFF, 1);
  EXPECT_TRUE(Plots().empty());
  EXPECT_TRUE(PrintAndRecord(0, 0, "", 0xFFFFFF, 1).empty());
}

TEST_F(TRender, EveryByteAdvancesEightPixels) {
  InitializeJt(RecordPlot);
  const auto a = PrintAndRecord(10, 20, "A");
  const auto b = PrintAndRecord(10, 20, "B");
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(PrintAndRecord(10, 20, "AB"), Concatenated(a, Shifted(b, 8, 0)));
  const auto syllable = PrintAndRecord(10, 20, Wansung("가"));
  ASSERT_FALSE(syllable.empty());
  EXPECT_EQ(PrintAndRecord(10, 20, Wansung("가A")), Concatenated(syllable, Shifted(a, 16, 0)));
  // The pen for byte i is x + 8 (i - 1) whatever was drawn before it: a space draws nothing.
  EXPECT_EQ(PrintAndRecord(10, 20, " A"), Shifted(a, 8, 0));
}

TEST_F(TRender, HighBytesTakeTheirPartner) {
  InitializeJt(RecordPlot);
  const auto a = PrintAndRecord(0, 0, "A");
  const auto b = PrintAndRecord(0, 0, "B");
  // A high byte in the last position draws the space glyph: nothing.
  EXPECT_EQ(PrintAndRecord(0, 0, Bytes({'A', 0xB0})), a);
  // A high byte followed by ASCII is one two-byte cell; the ASCII byte is not drawn by itself,
  // and the next character starts 16 pixels on.
  const auto pair = PrintAndRecord(0, 0, Bytes({0xB0, 'A'}));
  EXPECT_EQ(PrintAndRecord(0, 0, Bytes({0xB0, 'A', 'B'})), Concatenated(pair, Shifted(b, 16, 0)));
  for (const TPlot& p : pair) EXPECT_TRUE(p.X >= 0 && p.X < 16 && p.Y >= 0 && p.Y < 16);
  SetHangulMode(0);
  EXPECT_EQ(PrintAndRecord(0, 0, Bytes({0xB0, 'A'})), pair);  // B0 41 stays unconverted
}

TEST_F(TRender, ControlCodesDrawGlyphZeroAndDeleteDrawsSpace) {
  InitializeJt(RecordPlot);
  const auto a = PrintAndRecord(0, 0, "A");
  for (int code : {int('\n'), int('\r'), int('\t'), 1, 30}) {
    const auto plots = PrintAndRecord(8, 3, Bytes({code, 'A'}));
    EXPECT_EQ(PixelsOf(plots), [&] {
      auto expected = RingAt(8, 3);
      for (const auto& p : PixelsOf(Shifted(a, 16, 3))) expected.insert(p);
      return expected;
    }()) << code;
  }
  EXPECT_TRUE(PrintAndRecord(0, 0, "\x7F").empty());
  EXPECT_EQ(PixelsOf(PrintAndRecord(0, 0, "\x1F")), RingAt(0, 0));  // code 31 is glyph 0 itself
}

TEST_F(TRender, PlotsRowByRowLeftToRightWithoutClipping) {
  InitializeJt(RecordPlot);
  SetHangulUnit(0);
  const auto plots = PrintAndRecord(0, 0, Wansung("밟"));
  ASSERT_FALSE(plots.empty());
  EXPECT_TRUE(std::is_sorted(plots.begin(), plots.end(),
                             [](const TPlot& l, const TPlot& r) { return l.Y != r.Y ? l.Y < r.Y : l.X < r.X; }));
  EXPECT_EQ(PrintAndRecord(-30, -7, Wansung("밟")), Shifted(plots, -30, -7));
  // Coordinates wrap like 32-bit integers instead of overflowing.
  const auto far = PrintAndRecord(INT_MAX - 3, 0, "A");
  EXPECT_EQ(far.size(), PrintAndRecord(0, 0, "A").size());
}

TEST_F(TRender, StyleOneShadesEachRowByte) {
  InitializeJt(RecordPlot);
  for (std::int32_t colour : {0x00FFFFFF, 0x00123456, 0x7FABCDEF, -1}) {
    for (const TPlot& p : PrintAndRecord(0, 0, Wansung("A밟"), colour))
      ASSERT_EQ(p.Colour, Shade(colour, p.Y)) << std::hex << colour;
  }
  EXPECT_EQ(Shade(0xFFFFFF, 0), 0xFFFFFF);
  EXPECT_EQ(Shade(0xFFFFFF, 12), 0x7F7F7F);
  EXPECT_EQ(Shade(0xFFFFFF, 15), 0x5F5F5F);
  for (const TPlot& p : PrintAndRecord(0, 0, "A", 0x01000000)) EXPECT_EQ(p.Colour, 0);
}

TEST_F(TRender, StyleZeroIsFlatAndOtherStylesDrawNothing) {
  InitializeJt(RecordPlot);
  SetHangulUnit(0);
  for (const TPlot& p : PrintAndRecord(0, 0, Wansung("가A"), 0x7F123456)) EXPECT_EQ(p.Colour, 0x7F123456);
  for (int unit : {2, 3, 255}) {
    SetHangulUnit(unit);
    EXPECT_TRUE(PrintAndRecord(0, 0, Wansung("가A"), 0xFFFFFF, 1).empty()) << unit;
  }
}

TEST_F(TRender, OutlineDrawsTheWidenedGlyphInColourZeroFirst) {
  InitializeJt(RecordPlot);
  const auto plain = PrintAndRecord(5, 5, Wansung("한"), 0xFFFFFF);
  const auto outlined = PrintAndRecord(5, 5, Wansung("한"), 0xFFFFFF, 1);
  ASSERT_GT(outlined.size(), plain.size());
  const std::vector<TPlot> tail(outlined.end() - std::ptrdiff_t(plain.size()), outlined.end());
  EXPECT_EQ(tail, plain);
  std::set<int> rows;
  for (auto p = outlined.begin(); p != outlined.end() - std::ptrdiff_t(plain.size()); ++p) {
    EXPECT_EQ(p->Colour, 0);  // colour 0 on every row, even in the shaded style
    EXPECT_TRUE(p->X >= 5 && p->X < 21 && p->Y >= 5 && p->Y < 21);
    rows.insert(p->Y);
  }
  EXPECT_GT(rows.size(), 10u);
  // The widened shape covers the glyph.
  const auto widened = PixelsOf({outlined.begin(), outlined.end() - std::ptrdiff_t(plain.size())});
  for (const auto& p : PixelsOf(plain)) EXPECT_TRUE(widened.count(p));
}

// A font file lighting single pixels shows the outline's exact reach.
class TOutlineReach : public TFontDirTest {};

TEST_F(TOutlineReach, WidensByOnePixelWithinEachByte) {
  std::vector<std::uint8_t> ascii(1536, 0);
  ascii[16 * ('A' - 31) + 5] = 0x10;  // row 5, column 3
  ascii[16 * ('B' - 31) + 0] = 0x01;  // row 0, column 7
  WriteFile("ONE.Fnt", ascii);
  std::vector<std::uint8_t> hangul(11008, 0);
  hangul[5 * 2 + 1] = 0x80;  // initial ㄱ of set 0: row 5, column 8
  WriteFile("ONE.HAN", hangul);
  InitializeJtEx(RecordPlot, "ONE", "ONE.HAN");
  SetHangulUnit(0);
  SetHangulMode(0);

  struct TCase {
    std::string Text;
    std::set<std::pair<int, int>> Outline;
    std::pair<int, int> Pixel;
  };
  const TCase cases[] = {
      {"A", {{2, 4}, {3, 4}, {4, 4}, {2, 5}, {3, 5}, {4, 5}, {2, 6}, {3, 6}, {4, 6}}, {3, 5}},
      {"B", {{6, 0}, {7, 0}, {6, 1}, {7, 1}}, {7, 0}},
      {Bytes({0x88, 0x61}), {{8, 4}, {9, 4}, {8, 5}, {9, 5}, {8, 6}, {9, 6}}, {8, 5}},
  };
  for (const auto& c : cases) {
    const auto plots = PrintAndRecord(0, 0, c.Text, 7, 1);
    ASSERT_EQ(plots.size(), c.Outline.size() + 1) << c.Text;
    EXPECT_EQ(PixelsOf({plots.begin(), plots.end() - 1}), c.Outline) << c.Text;
    for (auto p = plots.begin(); p != plots.end() - 1; ++p) EXPECT_EQ(p->Colour, 0);
    EXPECT_EQ(plots.back(), (TPlot{c.Pixel.first, c.Pixel.second, 7})) << c.Text;
  }
}

// The set rules, written out once more from the font's layout: the glyph number of each part.
TGlyphIds ExpectedGlyphs(int i, int m, int f) {
  const auto in = [](int v, std::initializer_list<int> l) { return std::find(l.begin(), l.end(), v) != l.end(); };
  const bool vertical = (m >= 1 && m <= 8) || m == 21;
  int initialSet, medialSet, finalSet = -1;
  if (f >= 1) {
    initialSet = vertical ? 5 : in(m, {9, 13, 14, 18, 19}) ? 6 : 7;
    medialSet = in(i, {1, 16}) ? 2 : 3;
    finalSet = in(m, {1, 3, 10}) ? 0 : in(m, {5, 7, 12, 15, 17, 20, 21}) ? 1 : in(m, {2, 4, 6, 8, 11, 16}) ? 2 : 3;
  } else {
    initialSet = vertical ? 0 : in(m, {9, 13, 19}) ? 1 : in(m, {14, 18}) ? 2 : in(m, {10, 11, 12, 20}) ? 3 : 4;
    medialSet = in(i, {1, 16}) ? 0 : 1;
  }
  TGlyphIds ids;
  ids.Initial = 19 * initialSet + i - 1;
  ids.Medial = 152 + 21 * medialSet + m - 1;
  ids.Final = f >= 1 ? 236 + 27 * finalSet + f - 1 : -1;
  return ids;
}

class TGlyphSelection : public TFontDirTest {
 protected:
  void SetUp() override {
    TFontDirTest::SetUp();
    WriteFile("IDS.Fnt", SelfNamingHangulFont());
    InitializeJtEx(RecordPlot, nullptr, "IDS");
    SetHangulUnit(0);
  }
};

TEST_F(TGlyphSelection, HanAndGoeUseTheirSets) {
  SetHangulMode(0);
  // 한 (D0 65): initial base 95, medial base 215, final base 236.
  EXPECT_EQ(DecodeGlyphIds(PrintAndRecord(0, 0, Bytes({0xD0, 0x65})), 0, 0),
            (TGlyphIds{95 + 18, 215 + 0, 236 + 3, false}));
  // 괴 (8A 41): initial base 57, medial base 152, no final.
  EXPECT_EQ(DecodeGlyphIds(PrintAndRecord(0, 0, Bytes({0x8A, 0x41})), 0, 0), (TGlyphIds{57 + 0, 152 + 11, -1, false}));
  // Wansung input goes through the conversion first.
  SetHangulMode(1);
  EXPECT_EQ(DecodeGlyphIds(PrintAndRecord(0, 0, Wansung("한")), 0, 0), (TGlyphIds{95 + 18, 215 + 0, 236 + 3, false}));
}

TEST_F(TGlyphSelection, EverySyllableUsesTheSetsOfTheRules) {
  SetHangulMode(0);
  const int vowelCode[21] = {3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 18, 19, 20, 21, 22, 23, 26, 27, 28, 29};
  for (int i = 1; i <= 19; ++i)
    for (int m = 1; m <= 21; ++m)
      for (int f = 0; f <= 27; ++f) {
        const int finalCode = f == 0 ? 1 : f <= 16 ? f + 1 : f + 2;
        const int code = 0x8000 | (i + 1) << 10 | vowelCode[m - 1] << 5 | finalCode;
        const auto plots = PrintAndRecord(0, 0, Bytes({code >> 8, code & 0xFF}));
        ASSERT_EQ(DecodeGlyphIds(plots, 0, 0), ExpectedGlyphs(i, m, f)) << i << ' ' << m << ' ' << f;
      }
}

// Fill codes, lone letters, symbols, hanja and invalid fields are outside the rules: whatever is
// drawn comes from the right kind of glyph inside the 344 and stays in its cell.
TEST_F(TGlyphSelection, CodesWithoutAFullSyllableReadOnlyTheFont) {
  SetHangulMode(0);
  std::map<std::string, int> drawnParts;
  for (int lead = 0x80; lead <= 0xFF; ++lead)
    for (int trail = 0x01; trail <= 0xFF; ++trail) {
      const auto ids = DecodeGlyphIds(PrintAndRecord(0, 0, Bytes({lead, trail})), 0, 0);
      ASSERT_FALSE(ids.Stray) << std::hex << lead << ' ' << trail;
      ASSERT_TRUE(ids.Initial == -1 || (ids.Initial >= 0 && ids.Initial < 152));
      ASSERT_TRUE(ids.Medial == -1 || (ids.Medial >= 152 && ids.Medial < 236));
      ASSERT_TRUE(ids.Final == -1 || (ids.Final >= 236 && ids.Final < 344));
    }
  // Lone letters in the fill form show their jamo: ㄱ (88 41) and ㅏ (84 61).
  EXPECT_EQ(DecodeGlyphIds(PrintAndRecord(0, 0, Bytes({0x88, 0x41})), 0, 0), (TGlyphIds{0, -1, -1, false}));
  EXPECT_EQ(DecodeGlyphIds(PrintAndRecord(0, 0, Bytes({0x84, 0x61})), 0, 0), (TGlyphIds{-1, 173, -1, false}));
  // Symbols and hanja (and the Wansung letters row, which converts to symbol codes) are blank.
  EXPECT_TRUE(PrintAndRecord(0, 0, Bytes({0xD9, 0x31, 0xE0, 0x31, 0xD4, 0x80})).empty());
  SetHangulMode(1);
  EXPECT_TRUE(PrintAndRecord(0, 0, Wansung("ㄱ·漢")).empty());
}

}  // namespace
