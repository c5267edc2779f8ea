// Tests of the Wansung/Johab/UTF-8 conversion, checked against glibc's iconv as the reference.
#include "textlib/WS2JH.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

// Converts text with glibc's iconv; nothing when iconv rejects any of it.
std::optional<std::string> Iconv(const char* to, const char* from, const std::string& text) {
  iconv_t cd = iconv_open(to, from);
  if (cd == iconv_t(-1)) return std::nullopt;
  std::string in = text;
  std::vector<char> out(in.size() * 4 + 8);
  char* src = in.data();
  char* dst = out.data();
  std::size_t srcLeft = in.size(), dstLeft = out.size();
  const std::size_t result = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  if (result == std::size_t(-1) || srcLeft != 0) return std::nullopt;
  return std::string(out.data(), dst);
}

std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += char(b);
  return s;
}

std::uint16_t PairToJohab(int lead, int trail) {
  auto a = std::uint8_t(lead), b = std::uint8_t(trail);
  ws2jh::WansungPairToJohab(a, b);
  return std::uint16_t(a << 8 | b);
}

std::uint16_t PairToWansung(int lead, int trail) {
  auto a = std::uint8_t(lead), b = std::uint8_t(trail);
  ws2jh::JohabPairToWansung(a, b);
  return std::uint16_t(a << 8 | b);
}

struct TPairCase {
  std::uint16_t Wansung;
  std::uint16_t Johab;
};

TEST(WansungPairToJohab, ConvertsEachKindOfRow) {
  const TPairCase cases[] = {
      {0xB0A1, 0x8861},                                                        // 가, the first syllable
      {0xB0A2, 0x8862}, {0xB0A3, 0x8865}, {0xB0A4, 0x8868}, {0xB0FE, 0x89CB},  // entry 93, end of the first row
      {0xB1A1, 0x89D1},                                                        // entry 94
      {0xC8FE, 0xD3B7},                                                        // 힝, the last syllable
      {0xA1A1, 0xD931},                    // ideographic space: even symbol row, trail - 0x70
      {0xA1EE, 0xD97E},                    // last cell before the gap
      {0xA1EF, 0xD991},                    // first cell after the gap: trail - 0x5E
      {0xA1FE, 0xD9A0}, {0xA2A1, 0xD9A1},  // odd symbol row keeps the trail
      {0xA4A1, 0xDAA1},                    // row 4 (letters) is a symbol row like the others
      {0xACFE, 0xDEFE}, {0xADA1, 0xD480},  // row 13
      {0xADFE, 0xD4DD}, {0xAEA1, 0xD4DE},  // first 33 cells of row 14
      {0xAEC1, 0xD4FE}, {0xCAA1, 0xE031},  // first hanja row
      {0xCBA1, 0xE0A1}, {0xFDFE, 0xF9FE},  // last hanja row
  };
  for (const auto& c : cases)
    EXPECT_EQ(PairToJohab(c.Wansung >> 8, c.Wansung & 0xFF), c.Johab) << std::hex << c.Wansung;
}

TEST(WansungPairToJohab, LeavesPairsNoRuleAccepts) {
  const std::uint16_t unchanged[] = {
      0xAEC2, 0xAEFE,                                  // row 14 beyond its first 33 cells
      0xB041, 0xB0A0, 0xB0FF,                          // trail outside 0xA1-0xFE
      0xA100,                                          // the terminating zero as trail
      0x80A1, 0xA0A1, 0xAFA1, 0xC9A1, 0xFEA1, 0xFFA1,  // unassigned leads
  };
  for (std::uint16_t pair : unchanged) EXPECT_EQ(PairToJohab(pair >> 8, pair & 0xFF), pair) << std::hex << pair;
}

TEST(WansungToJohab, WalksTheStringByPairs) {
  EXPECT_EQ(ws2jh::WansungToJohab(""), "");
  EXPECT_EQ(ws2jh::WansungToJohab("IQ 100"), "IQ 100");
  EXPECT_EQ(ws2jh::WansungToJohab(Bytes({'A', 0xB0, 0xA1, 'B'})), Bytes({'A', 0x88, 0x61, 'B'}));
  // The ASCII byte after a high byte belongs to the pair and is not looked at by itself; the
  // walk goes on after both.
  EXPECT_EQ(ws2jh::WansungToJohab(Bytes({0xB0, 0x41, 0xB0, 0xA1})), Bytes({0xB0, 0x41, 0x88, 0x61}));
  // The pair boundary follows the high bytes, not the even positions: B0 B0 is a syllable
  // and the A1 after it is a lone byte at the end.
  EXPECT_EQ(ws2jh::WansungToJohab(Bytes({0xB0, 0xB0, 0xA1})), Bytes({0x88, 0x7B, 0xA1}));
  // A lone high byte at the end stays.
  EXPECT_EQ(ws2jh::WansungToJohab(Bytes({'x', 0xB0})), Bytes({'x', 0xB0}));
  // Embedded zero bytes are ordinary ASCII bytes.
  EXPECT_EQ(ws2jh::WansungToJohab(Bytes({0, 0xC8, 0xFE, 0})), Bytes({0, 0xD3, 0xB7, 0}));
}

TEST(JohabToWansung, ConvertsOnlyTheKsSyllables) {
  EXPECT_EQ(PairToWansung(0x88, 0x61), 0xB0A1);
  EXPECT_EQ(PairToWansung(0xD3, 0xB7), 0xC8FE);
  const std::uint16_t unchanged[] = {
      0x8841,  // lone letter ㄱ (fill medial and final)
      0x8863,  // 갂: a syllable outside the 2350
      0xD931, 0xE031, 0xD480, 0x0041, 0xFFFF,
  };
  for (std::uint16_t pair : unchanged) EXPECT_EQ(PairToWansung(pair >> 8, pair & 0xFF), pair) << std::hex << pair;
  EXPECT_EQ(ws2jh::JohabToWansung(""), "");
  EXPECT_EQ(ws2jh::JohabToWansung(Bytes({'K', 0x88, 0x61, 0x88, 0x41, 0xD3})),
            Bytes({'K', 0xB0, 0xA1, 0x88, 0x41, 0xD3}));
}

TEST(HangulCodeTable, EverySyllableComesBackAndTheTableRises) {
  std::uint16_t previous = 0;
  for (int n = 0; n < ws2jh::HangulSyllableCount; ++n) {
    const int lead = 0xB0 + n / 94, trail = 0xA1 + n % 94;
    const std::uint16_t johab = PairToJohab(lead, trail);
    EXPECT_GT(johab, previous) << n;
    previous = johab;
    EXPECT_EQ(PairToWansung(johab >> 8, johab & 0xFF), lead << 8 | trail) << n;
  }
}

// iconv is the independent reference: every syllable, every symbol row but row 4 (iconv gives
// the letters fill codes) and every hanja row must agree wherever iconv knows the cell.
TEST(WansungToJohab, AgreesWithIconv) {
  int compared = 0, syllables = 0;
  for (int lead = 0xA1; lead <= 0xFD; ++lead) {
    if (lead == 0xA4 || lead == 0xAD || lead == 0xAE || lead == 0xAF || lead == 0xC9) continue;
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
      const std::string pair = Bytes({lead, trail});
      const auto expected = Iconv("JOHAB", "EUC-KR", pair);
      if (!expected) continue;
      ASSERT_EQ(expected->size(), 2u);
      EXPECT_EQ(ws2jh::WansungToJohab(pair), *expected) << std::hex << lead << ' ' << trail;
      ++compared;
      if (lead >= 0xB0 && lead <= 0xC8) ++syllables;
    }
  }
  EXPECT_EQ(syllables, ws2jh::HangulSyllableCount);
  EXPECT_GT(compared, 2350 + 4888 + 800);  // syllables, hanja and most symbols
}

TEST(JohabOfSyllable, MatchesTheTableAndInvertsForAllSyllables) {
  for (char32_t u = 0xAC00; u <= 0xD7A3; ++u) ASSERT_EQ(ws2jh::SyllableOfJohab(ws2jh::JohabOfSyllable(u)), u);
  EXPECT_EQ(ws2jh::JohabOfSyllable(0xAC00), 0x8861);  // 가
  EXPECT_EQ(ws2jh::JohabOfSyllable(0xD55C), 0xD065);  // 한
  EXPECT_EQ(ws2jh::JohabOfSyllable(0xAD34), 0x8A41);  // 괴
  EXPECT_EQ(ws2jh::JohabOfSyllable(0xABFF), 0);
  EXPECT_EQ(ws2jh::JohabOfSyllable(0xD7A4), 0);
  const std::uint16_t notSyllables[] = {
      0x8841, 0x8461, 0x8442, 0xD931, 0xE031, 0x0041, 0x8801 /* final 1 but medial 0 */, 0x8872 /* final 18 */};
  for (std::uint16_t code : notSyllables) EXPECT_EQ(ws2jh::SyllableOfJohab(code), 0u) << code;
}

TEST(Utf8ToWansung, AgreesWithIconvOnEveryCellHanjaIncluded) {
  int compared = 0;
  for (int lead = 0xA1; lead <= 0xFE; ++lead)
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
      const std::string pair = Bytes({lead, trail});
      const auto utf8 = Iconv("UTF-8", "EUC-KR", pair);
      if (!utf8) continue;
      EXPECT_EQ(ws2jh::Utf8ToWansung(*utf8), pair) << *utf8;
      EXPECT_EQ(ws2jh::WansungToUtf8(pair), *utf8) << std::hex << lead << ' ' << trail;
      ++compared;
    }
  EXPECT_GT(compared, 2350 + 900 + 4888);  // syllables, symbols and letters, hanja
}

TEST(Utf8ToWansung, ConvertsTheGameTexts) {
  const char* const texts[] = {"와... 난 천재다...",    "이번 판 처음부터 다시", "다음 판으로 워~~프 !",
                               "< 이번 판 저장 하자 >", "IQ 120 수준 ( 7 판)",   "판구성 : "};
  for (const char* text : texts) {
    EXPECT_EQ(ws2jh::Utf8ToWansung(text), Iconv("EUC-KR", "UTF-8", text).value()) << text;
    EXPECT_TRUE(ws2jh::IsWansungEncodable(text)) << text;
    EXPECT_EQ(ws2jh::WansungToUtf8(ws2jh::Utf8ToWansung(text)), text);
  }
  EXPECT_EQ(ws2jh::Utf8ToWansung("와... 난 천재다...").size(), 18u);
}

TEST(Utf8ToWansung, MarksWhatWansungCannotHold) {
  struct TCase {
    std::string Utf8;
    std::string Wansung;
  };
  const TCase cases[] = {
      {"\xEA\xB0\x82", "?"},        // 갂: a syllable outside the 2350
      {"\xF0\x9F\x98\x80!", "?!"},  // beyond the BMP
      {"a\x80z", "a?z"},            // stray continuation byte
      {"\xEA\xB0", "?"},            // truncated sequence
      {"\xC0\xAF", "?"},            // overlong form
      {"\xED\xA0\x80", "?"},        // surrogate
      {"\xE0\x80\xAF", "?"},        // overlong three-byte form
      {"\xFF"
       "A",
       "?A"},  // invalid lead byte
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ws2jh::Utf8ToWansung(c.Utf8), c.Wansung);
    EXPECT_FALSE(ws2jh::IsWansungEncodable(c.Utf8));
  }
  EXPECT_EQ(ws2jh::Utf8ToWansung(""), "");
  EXPECT_TRUE(ws2jh::IsWansungEncodable("ㄱ·"));
  EXPECT_TRUE(ws2jh::IsWansungEncodable("金漢字※"));
  EXPECT_EQ(ws2jh::Utf8ToWansung("金"), Iconv("EUC-KR", "UTF-8", "金").value());
  EXPECT_EQ(ws2jh::Utf8ToWansung("\xC2\x88"), "?") << "a control character glibc would pass as one byte";
}

TEST(WansungToUtf8, ReplacesPairsItCannotMap) {
  EXPECT_EQ(ws2jh::WansungToUtf8(Bytes({0xCA, 0xA1})), "伽");            // a hanja is shown
  EXPECT_EQ(ws2jh::WansungToUtf8(Bytes({0x88, 0x61})), "\xEF\xBF\xBD");  // 가 in Johab
  EXPECT_EQ(ws2jh::WansungToUtf8(Bytes({0xA2, 0xFE})), "\xEF\xBF\xBD");  // unassigned cell
  EXPECT_EQ(ws2jh::WansungToUtf8(Bytes({0xB0, 0x41, 'x'})), "\xEF\xBF\xBDx");
  EXPECT_EQ(ws2jh::WansungToUtf8(Bytes({'x', 0xB0})), "x\xEF\xBF\xBD");
}

}  // namespace
