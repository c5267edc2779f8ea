// Generates the text library's built-in ASCII and Hangul jamo fonts from GNU Unifont's hex glyphs.
//
// Usage: jamotype-fontgen UNIFONT_HEX OUT_CPP
// Writes the C++ source of the two built-in fonts (checked in as textlib/BuiltinFonts.cpp) and
// prints how many syllables the jamo font reproduces pixel for pixel.
//
// Input format (unifont.hex): one glyph per line, "CODE:BITS" with CODE the code point in hex
// and BITS 32 hex digits (8 x 16 glyph, one byte per row) or 64 (16 x 16, two bytes per row),
// rows from the top, most significant bit leftmost.
//
// ASCII: Unifont's 8 x 16 glyphs of codes 32-126 moved up one row, so that they lie in rows 1-14
// (the grave accent, which already starts at row 1, stays); glyph 0 (shown for control codes) is a small ring of our own in rows 4-10.
//
// Hangul: Unifont has only precomposed syllables, so the jamo variants are recovered from them.
// The renderer composes each syllable as the OR of an initial, a medial and an optional final
// glyph, each taken from a set that fixed rules choose (the same rules as textlib/WinHan.cpp).
// Every glyph therefore has a group of "user" syllables. A few jamo are drawn by hand (see
// DrawnJamo) and stay as drawn. We start every other glyph at the intersection of its users and
// then improve one glyph at a time with the other two parts of each user fixed: a user is
// reproduced exactly when the glyph holds every target pixel the others miss and nothing outside
// the target. Among the glyphs that satisfy a greedy, seeded choice of users we keep the one that
// reproduces the most weighted syllables of KS X 1001 (the ones Wansung text can hold), then has
// the fewest weighted wrong pixels; pixels that no satisfied user constrains follow the weighted
// majority of all users. Common syllables weigh 64, the other syllables of KS X 1001 16, and the
// rest 1 (they count for wrong pixels only). Rounds repeat until nothing improves. Everything is
// deterministic: the same Unifont gives the same tables.
//
// Besides the count of exact syllables, the generator prints the two pixel distances that keep
// text readable: the smallest distance between two KS X 1001 syllables that Unifont tells apart
// by 8 pixels or more, and how many such pairs come closer than 6.
#include "textlib/WS2JH.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using TBits = std::bitset<256>;  // pixel (row, column) is bit 16 * row + column

constexpr int GlyphCount = 344;
constexpr int SyllableCount = 11172;

// Weights of the syllables in the fit. The 2350 syllables of KS X 1001 are the ones Wansung text
// can hold; the others come only from Johab text. Among the 2350, those of CommonSyllables and
// GameTexts count four times as much.
constexpr int OtherWeight = 1;
constexpr int KsWeight = 16;
constexpr int CommonWeight = 64;

// Syllables that make up most of everyday Korean text: particles and verb endings, the commonest
// Sino-Korean roots and native words (a hand-picked list after the usual syllable-frequency
// counts), with the lookalikes among them that must stay readable (원 월 운 준 군 ...).
constexpr std::string_view CommonSyllables =
    "이다는의에하고을가로지서기한사도리자대를수나정어아시인구해거일전부보스주적상들라제우그것있으"
    "소여게국만원과신동화성조면비장문마생유공내관세무선학경중연되개위오방요없야러히했던었았니까말"
    "물람년월때안분발실모행회용진식저체계법민음운결현교영설치간재미및통명본양당데금점차려며더또왜"
    "뭐너네죠줄준병날집밥돈길눈손몸힘맘왔갔봤줘워웠뭘권군둔순춘훈균쉬귀뒤뛰튀휘쥐취";

// The texts the game draws with the built-in font: captions, the in-game menu, messages, credits
// and the motto of the title picture.
constexpr std::string_view GameTexts =
    "IQ 120 수준 ( 7 판) 사용자 정의 (12 판) 이번 판 처음부터 다시 다음 판으로 워~~프 ! "
    "시점을 한번 바꿔보자 흐흘.. 해답이나 볼까나 지겹다.. 이젠 그만하자 이번 판 처음 위치대로 "
    "이전 판으로 워~~프 ! < 이번 판 저장 하자 > 흘흘.. 편집을 끝내자. 와... 난 천재다... "
    "판구성 : 반트렐 팀 닫 기 그래픽 (붓놀림) 기 획 (판짜기) 음 악 (콩나물) 초 극상 궁극 변태 타이틀 "
    "밀고 메우고 건너가자";

const char* const InitialNames[19] = {"ㄱ", "ㄲ", "ㄴ", "ㄷ", "ㄸ", "ㄹ", "ㅁ", "ㅂ", "ㅃ", "ㅅ",
                                      "ㅆ", "ㅇ", "ㅈ", "ㅉ", "ㅊ", "ㅋ", "ㅌ", "ㅍ", "ㅎ"};
const char* const MedialNames[21] = {"ㅏ", "ㅐ", "ㅑ", "ㅒ", "ㅓ", "ㅔ", "ㅕ", "ㅖ", "ㅗ", "ㅘ", "ㅙ",
                                     "ㅚ", "ㅛ", "ㅜ", "ㅝ", "ㅞ", "ㅟ", "ㅠ", "ㅡ", "ㅢ", "ㅣ"};
const char* const FinalNames[27] = {"ㄱ", "ㄲ", "ㄳ", "ㄴ", "ㄵ", "ㄶ", "ㄷ", "ㄹ", "ㄺ", "ㄻ", "ㄼ", "ㄽ", "ㄾ", "ㄿ",
                                    "ㅀ", "ㅁ", "ㅂ", "ㅄ", "ㅅ", "ㅆ", "ㅇ", "ㅈ", "ㅊ", "ㅋ", "ㅌ", "ㅍ", "ㅎ"};

// ---------------------------------------------------------------- reading Unifont

std::map<char32_t, std::string> ReadHex(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::map<char32_t, std::string> glyphs;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string bits = line.substr(colon + 1);
    if (bits.size() != 32 && bits.size() != 64)
      throw std::runtime_error(path + ":" + std::to_string(number) + ": bad glyph length");
    glyphs[char32_t(std::stoul(line.substr(0, colon), nullptr, 16))] = bits;
  }
  return glyphs;
}

std::vector<std::uint8_t> HexBytes(const std::string& hex) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t k = 0; k + 1 < hex.size(); k += 2)
    bytes.push_back(std::uint8_t(std::stoul(hex.substr(k, 2), nullptr, 16)));
  return bytes;
}

const std::string& GlyphOf(const std::map<char32_t, std::string>& glyphs, char32_t code, std::size_t length) {
  const auto found = glyphs.find(code);
  if (found == glyphs.end() || found->second.size() != length)
    throw std::runtime_error("Unifont lacks the glyph of U+" + std::to_string(code));
  return found->second;
}

// ---------------------------------------------------------------- ASCII font

std::vector<std::uint8_t> BuildAsciiFont(const std::map<char32_t, std::string>& glyphs) {
  std::vector<std::uint8_t> font(1536, 0);
  static constexpr std::uint8_t Ring[7] = {0x38, 0x44, 0x82, 0x82, 0x82, 0x44, 0x38};
  for (int r = 0; r < 7; ++r) font[4 + r] = Ring[r];
  for (char32_t code = 32; code <= 126; ++code) {
    const auto rows = HexBytes(GlyphOf(glyphs, code, 32));
    // Only the grave accent reaches up to row 1; it stays where it is.
    const int shift = rows[1] != 0 ? 0 : 1;
    if (rows[0] != 0 || (shift == 0 && rows[15] != 0))
      throw std::runtime_error("an ASCII glyph does not fit in rows 1 to 14");
    const std::size_t base = 16 * (code - 31);
    for (int r = 0; r + shift < 16; ++r) font[base + r] = rows[r + shift];
  }
  return font;
}

// ---------------------------------------------------------------- Hangul jamo font

struct TSyllable {
  TBits Source;  // the syllable in the source font
  TBits Target;  // what the fit aims at: the source, or the source with a drawn jamo put in
  int Glyph[3];  // initial, medial, final glyph; -1 when there is no final
  int Weight;
  bool Ks;  // one of the 2350 syllables of KS X 1001
};

bool OneOf(int value, std::initializer_list<int> values) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

// Glyph numbers of a syllable's parts (ordinals 1-based) under the renderer's set rules.
void ChooseGlyphs(int i, int m, int f, int glyph[3]) {
  const bool vertical = (m >= 1 && m <= 8) || m == 21;
  int initialBase, medialBase, finalBase = -1;
  if (f >= 1) {
    initialBase = vertical ? 95 : OneOf(m, {9, 13, 14, 18, 19}) ? 114 : 133;
    medialBase = OneOf(i, {1, 16}) ? 194 : 215;
    finalBase = OneOf(m, {1, 3, 10})                   ? 236
                : OneOf(m, {5, 7, 12, 15, 17, 20, 21}) ? 263
                : OneOf(m, {2, 4, 6, 8, 11, 16})       ? 290
                                                       : 317;
  } else {
    initialBase = vertical                     ? 0
                  : OneOf(m, {9, 13, 19})      ? 19
                  : OneOf(m, {14, 18})         ? 38
                  : OneOf(m, {10, 11, 12, 20}) ? 57
                                               : 76;
    medialBase = OneOf(i, {1, 16}) ? 152 : 173;
  }
  glyph[0] = initialBase + i - 1;
  glyph[1] = medialBase + m - 1;
  glyph[2] = f >= 1 ? finalBase + f - 1 : -1;
}

TBits BitsOfCell(const std::vector<std::uint8_t>& bytes) {
  TBits bits;
  for (int p = 0; p < 256; ++p)
    if (bytes[p / 8] & (0x80 >> (p % 8))) bits.set(p);
  return bits;
}

// The syllables (0 = U+AC00) of a UTF-8 text; everything else in it is skipped.
std::vector<int> SyllablesOf(std::string_view utf8) {
  std::vector<int> syllables;
  for (std::size_t k = 0; k + 2 < utf8.size(); ++k) {
    const auto b0 = std::uint8_t(utf8[k]);
    if ((b0 & 0xF0) != 0xE0) continue;
    const char32_t c = char32_t(b0 & 0x0F) << 12 | char32_t(std::uint8_t(utf8[k + 1]) & 0x3F) << 6 |
                       char32_t(std::uint8_t(utf8[k + 2]) & 0x3F);
    if (c >= 0xAC00 && c < 0xAC00 + SyllableCount) syllables.push_back(int(c - 0xAC00));
    k += 2;
  }
  return syllables;
}

std::vector<TSyllable> ReadSyllables(const std::map<char32_t, std::string>& glyphs) {
  std::vector<bool> inKs(SyllableCount, false);
  for (int n = 0; n < ws2jh::HangulSyllableCount; ++n) {
    auto lead = std::uint8_t(0xB0 + n / 94), trail = std::uint8_t(0xA1 + n % 94);
    ws2jh::WansungPairToJohab(lead, trail);
    inKs[ws2jh::SyllableOfJohab(std::uint16_t(lead << 8 | trail)) - 0xAC00] = true;
  }
  std::vector<bool> common(SyllableCount, false);
  for (int s : SyllablesOf(CommonSyllables)) common[s] = true;
  for (int s : SyllablesOf(GameTexts)) common[s] = true;
  std::vector<TSyllable> syllables;
  for (int s = 0; s < SyllableCount; ++s) {
    TSyllable syllable;
    syllable.Source = BitsOfCell(HexBytes(GlyphOf(glyphs, char32_t(0xAC00 + s), 64)));
    syllable.Target = syllable.Source;
    ChooseGlyphs(s / 588 + 1, s % 588 / 28 + 1, s % 28, syllable.Glyph);
    syllable.Ks = inKs[s];
    syllable.Weight = !inKs[s] ? OtherWeight : common[s] ? CommonWeight : KsWeight;
    syllables.push_back(syllable);
  }
  return syllables;
}

// ---------------------------------------------------------------- jamo drawn by hand

// Some jamo cannot follow the source font under the composition rules: the source font places
// them by neighbours that the rules do not look at, and the fit, left to itself, blends the
// placements into shapes that read as other letters. These are drawn here instead ('#' lit); the
// fit keeps them as drawn and fits every other glyph around them. A syllable whose source shape a
// drawn glyph leaves aims, in the fit, at its source shape with rows Top to Bottom replaced by the
// drawing.
//
// - ㅜ and ㅠ before a final consonant: the bar in row 7 with a two-pixel stem or legs, as in most
//   such syllables of the source (the source lowers them by a row above ㄴ, which one glyph
//   cannot do); the final supplies the rest.
// - ㅝ ㅞ ㅟ before a final consonant share their initial consonants with ㅘ ㅙ ㅚ ㅢ, which the
//   source draws two rows lower (rows 2-6, above a ㅗ) than it draws them above ㅝ ㅞ ㅟ (rows
//   0-4). The initials keep the place above ㅘ ㅙ ㅚ ㅢ, and the vowel is drawn one row lower than
//   the source draws it, its bar in row 7, so that it stays below the initial instead of running
//   through it, and a row above the bar of ㅘ ㅙ ㅚ ㅢ.
// - ㄱ and ㅋ above those vowels with a final consonant: as the source draws them above ㅘ, with
//   their whole vertical stroke. (Left to the fit, part of the stroke moves into the vowels of ㄱ
//   and ㅋ, and goes missing above the drawn ㅝ ㅞ ㅟ.)
// - ㄸ and ㅁ above those vowels with a final consonant: in the place the source gives them above
//   ㅝ ㅞ ㅟ (rows 1-4), so that they stay apart from ㄷ and ㅇ, which in the place above ㅘ ㅙ ㅚ ㅢ
//   differ from them in the corners only (원 and 뭔 would differ in 5 pixels).
struct TDrawnJamo {
  char Part;         // 'I' initial, 'M' medial, 'F' final
  const char* Sets;  // the set numbers, e.g. "23"
  const char* Name;
  int Top, Bottom;  // the rows that the drawing replaces in a syllable that needs it
  const char* Rows[16];
};

struct TDrawnGlyph {
  TBits Bits;
  TBits Zone;  // the pixels of rows Top to Bottom
};

const TDrawnJamo DrawnJamo[] = {
    {'I',
     "7",
     "ㄱ",
     0,
     6,
     {"................", "................", "...######.......", "........#.......", "........#.......",
      "........#.......", "........#.......", "................", "................", "................",
      "................", "................", "................", "................", "................",
      "................"}},
    {'I',
     "7",
     "ㅋ",
     0,
     6,
     {"................", "................", "..#######.......", "........#.......", "..#######.......",
      "........#.......", "........#.......", "................", "................", "................",
      "................", "................", "................", "................", "................",
      "................"}},
    {'I',
     "7",
     "ㄸ",
     0,
     6,
     {"................", ".###.###........", ".#...#..........", ".#...#..........", ".###.###........",
      "................", "................", "................", "................", "................",
      "................", "................", "................", "................", "................",
      "................"}},
    {'I',
     "7",
     "ㅁ",
     0,
     6,
     {"................", "..#######.......", "..#.....#.......", "..#.....#.......", "..#######.......",
      "................", "................", "................", "................", "................",
      "................", "................", "................", "................", "................",
      "................"}},
    {'M',
     "23",
     "ㅜ",
     6,
     10,
     {"................", "................", "................", "................", "................",
      "................", "................", ".#############..", ".......#........", ".......#........",
      "................", "................", "................", "................", "................",
      "................"}},
    {'M',
     "23",
     "ㅠ",
     6,
     10,
     {"................", "................", "................", "................", "................",
      "................", "................", ".#############..", ".....#...#......", ".....#...#......",
      "................", "................", "................", "................", "................",
      "................"}},
    {'M',
     "23",
     "ㅝ",
     5,
     10,
     {"................", "............#...", "............#...", "............#...", "............#...",
      "............#...", "............#...", ".##########.#...", "......#..####...", "......#.....#...",
      "................", "................", "................", "................", "................",
      "................"}},
    {'M',
     "23",
     "ㅞ",
     5,
     10,
     {"................", "..........#.#...", "..........#.#...", "..........#.#...", "..........#.#...",
      "..........#.#...", "..........#.#...", ".########.#.#...", ".....#.####.#...", ".....#....#.#...",
      "................", "................", "................", "................", "................",
      "................"}},
    {'M',
     "23",
     "ㅟ",
     5,
     10,
     {"................", "............#...", "............#...", "............#...", "............#...",
      "............#...", "............#...", ".##########.#...", "......#.....#...", "......#.........",
      "................", "................", "................", "................", "................",
      "................"}},
};

int OrdinalOf(const char* const* names, int count, const std::string& name) {
  for (int k = 0; k < count; ++k)
    if (name == names[k]) return k;
  throw std::runtime_error("no jamo named " + name);
}

// The drawn glyphs by glyph number.
std::map<int, TDrawnGlyph> DrawnGlyphs() {
  std::map<int, TDrawnGlyph> drawn;
  for (const TDrawnJamo& jamo : DrawnJamo) {
    TBits bits, zone;
    for (int p = 16 * jamo.Top; p < 16 * (jamo.Bottom + 1); ++p) zone.set(p);
    for (int r = 0; r < 16; ++r) {
      if (std::string_view(jamo.Rows[r]).size() != 16)
        throw std::runtime_error(std::string("drawn jamo ") + jamo.Name + ": a row is not 16 wide");
      for (int c = 0; c < 16; ++c)
        if (jamo.Rows[r][c] == '#') bits.set(16 * r + c);
    }
    for (const char* set = jamo.Sets; *set != 0; ++set) {
      const int n = *set - '0';
      const int g = jamo.Part == 'I'   ? 19 * n + OrdinalOf(InitialNames, 19, jamo.Name)
                    : jamo.Part == 'M' ? 152 + 21 * n + OrdinalOf(MedialNames, 21, jamo.Name)
                                       : 236 + 27 * n + OrdinalOf(FinalNames, 27, jamo.Name);
      drawn[g] = {bits, zone};
    }
  }
  return drawn;
}

class TJamoFitter {
 public:
  TJamoFitter(std::vector<TSyllable> syllables, const std::map<int, TDrawnGlyph>& drawn)
      : syllables_(std::move(syllables)),
        users_(GlyphCount),
        glyphs_(GlyphCount),
        zones_(GlyphCount),
        fixed_(GlyphCount, false) {
    for (int k = 0; k < int(syllables_.size()); ++k)
      for (int g : syllables_[k].Glyph)
        if (g >= 0) users_[g].push_back(k);
    for (int g = 0; g < GlyphCount; ++g) {
      TBits common;
      common.set();
      for (int k : users_[g]) common &= syllables_[k].Target;
      glyphs_[g] = users_[g].empty() ? TBits() : common;
    }
    for (const auto& [g, jamo] : drawn) glyphs_[g] = jamo.Bits, zones_[g] = jamo.Zone, fixed_[g] = true;
    // A syllable with a drawn glyph that leaves its source shape cannot follow the source. It
    // aims instead at the source with the drawn jamo's rows replaced by the drawing.
    for (TSyllable& syllable : syllables_)
      for (int g : syllable.Glyph)
        if (g >= 0 && fixed_[g] && (glyphs_[g] & ~syllable.Source).any())
          syllable.Target = (syllable.Target & ~zones_[g]) | glyphs_[g];
  }

  void Fit() {
    for (int round = 0; round < 20; ++round) {
      const auto before = Score();
      for (int g = 0; g < GlyphCount; ++g) FitGlyph(g);
      if (Score() == before) break;
    }
  }

  TBits Composed(int k) const {
    TBits bits;
    for (int g : syllables_[k].Glyph)
      if (g >= 0) bits |= glyphs_[g];
    return bits;
  }

  // Exactly reproduced syllables: those of KS X 1001 and all of them.
  std::pair<int, int> ExactCounts() const {
    int ks = 0, all = 0;
    for (int k = 0; k < int(syllables_.size()); ++k)
      if (Composed(k) == syllables_[k].Source) {
        ++all;
        if (syllables_[k].Ks) ++ks;
      }
    return {ks, all};
  }

  // Over the pairs of KS X 1001 syllables that the source tells apart by 8 pixels or more: the
  // smallest distance in the composed font, and how many pairs come closer than 6.
  std::pair<std::size_t, int> Separation() const {
    std::vector<int> ks;
    std::vector<TBits> composed;
    for (int k = 0; k < int(syllables_.size()); ++k)
      if (syllables_[k].Ks) ks.push_back(k), composed.push_back(Composed(k));
    std::size_t closest = 256;
    int tooClose = 0;
    for (std::size_t a = 0; a < ks.size(); ++a)
      for (std::size_t b = a + 1; b < ks.size(); ++b) {
        if ((syllables_[ks[a]].Source ^ syllables_[ks[b]].Source).count() < 8) continue;
        const std::size_t distance = (composed[a] ^ composed[b]).count();
        closest = std::min(closest, distance);
        tooClose += distance < 6;
      }
    return {closest, tooClose};
  }

  const TBits& Glyph(int g) const { return glyphs_[g]; }

 private:
  struct TUser {
    TBits Need;     // target pixels the other two glyphs miss
    TBits Allow;    // the target itself
    bool Possible;  // a KS X 1001 syllable whose other two glyphs stay inside the target
    int Weight;
  };

  // (weighted exact syllables, minus weighted wrong pixels): larger is better.
  std::pair<long, long> Score() const {
    long exact = 0, wrong = 0;
    for (int k = 0; k < int(syllables_.size()); ++k) {
      const TBits c = Composed(k);
      const long w = syllables_[k].Weight;
      exact += syllables_[k].Ks && c == syllables_[k].Target ? w : 0;
      wrong += w * long((c ^ syllables_[k].Target).count());
    }
    return {exact, -wrong};
  }

  std::vector<TUser> UsersOf(int g) const {
    std::vector<TUser> users;
    for (int k : users_[g]) {
      TBits others;
      for (int h : syllables_[k].Glyph)
        if (h >= 0 && h != g) others |= glyphs_[h];
      const TBits& t = syllables_[k].Target;
      users.push_back({t & ~others, t, syllables_[k].Ks && (others & ~t).none(), syllables_[k].Weight});
    }
    return users;
  }

  // Pixels that, left free, are better lit than dark over all users.
  static TBits MajorityPixels(const std::vector<TUser>& users) {
    TBits majority;
    for (int p = 0; p < 256; ++p) {
      long lit = 0, dark = 0;
      for (const TUser& u : users) {
        if (u.Need.test(p))
          lit += u.Weight;
        else if (!u.Allow.test(p))
          dark += u.Weight;
      }
      if (lit > dark) majority.set(p);
    }
    return majority;
  }

  static std::pair<long, long> Evaluate(const std::vector<TUser>& users, const TBits& glyph) {
    long exact = 0, wrong = 0;
    for (const TUser& u : users) {
      const TBits missing = u.Need & ~glyph;
      const TBits extra = glyph & ~u.Allow;
      exact += u.Possible && missing.none() && extra.none() ? u.Weight : 0;
      wrong += u.Weight * long(missing.count() + extra.count());
    }
    return {exact, -wrong};
  }

  // Grows a set of users that one glyph can satisfy together, starting from seed (-1: none).
  TBits GreedyGlyph(const std::vector<TUser>& users, const std::vector<int>& order, int seed,
                    const TBits& majority) const {
    TBits low, high;
    high.set();
    if (seed >= 0) {
      low = users[seed].Need;
      high = users[seed].Allow;
      for (int i : order) {
        const TBits nextLow = low | users[i].Need, nextHigh = high & users[i].Allow;
        if ((nextLow & ~nextHigh).none()) low = nextLow, high = nextHigh;
      }
    }
    return low | (high & ~low & majority);
  }

  void FitGlyph(int g) {
    if (users_[g].empty() || fixed_[g]) return;
    const auto users = UsersOf(g);
    std::vector<int> order;
    for (int i = 0; i < int(users.size()); ++i)
      if (users[i].Possible) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      if (users[a].Weight != users[b].Weight) return users[a].Weight > users[b].Weight;
      return users[a].Need.count() < users[b].Need.count();
    });
    const TBits majority = MajorityPixels(users);
    TBits best = glyphs_[g];
    auto bestScore = Evaluate(users, best);
    std::vector<int> seeds = order;
    seeds.push_back(-1);
    for (int seed : seeds) {
      const TBits candidate = GreedyGlyph(users, order, seed, majority);
      const auto score = Evaluate(users, candidate);
      if (score > bestScore) best = candidate, bestScore = score;
    }
    glyphs_[g] = best;
  }

  std::vector<TSyllable> syllables_;
  std::vector<std::vector<int>> users_;
  std::vector<TBits> glyphs_;
  std::vector<TBits> zones_;  // of drawn glyphs: the rows the drawing replaces
  std::vector<bool> fixed_;
};

std::vector<std::uint8_t> CellBytes(const TBits& bits) {
  std::vector<std::uint8_t> bytes(32, 0);
  for (int p = 0; p < 256; ++p)
    if (bits.test(p)) bytes[p / 8] |= std::uint8_t(0x80 >> (p % 8));
  return bytes;
}

std::string GlyphName(int g) {
  if (g < 152) return "initial set " + std::to_string(g / 19) + " " + InitialNames[g % 19];
  if (g < 236) return "medial set " + std::to_string((g - 152) / 21) + " " + MedialNames[(g - 152) % 21];
  return "final set " + std::to_string((g - 236) / 27) + " " + FinalNames[(g - 236) % 27];
}

// ---------------------------------------------------------------- output

std::string ByteList(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t count) {
  std::string text;
  char hex[8];
  for (std::size_t k = from; k < from + count; ++k) {
    std::snprintf(hex, sizeof hex, "0x%02X,", bytes[k]);
    text += hex;
  }
  return text;
}

std::string AsciiName(int g) {
  if (g == 0) return "control codes";
  if (g == 1) return "space";
  return std::string("'") + char(g + 31) + "'";
}

std::string SourceText(const std::vector<std::uint8_t>& ascii, const TJamoFitter& fitter) {
  std::string text =
      "// The built-in fonts, generated by tools/fontgen/jamotype-fontgen from GNU Unifont 15 "
      "glyphs; do not edit.\n"
      "// Font data derived from GNU Unifont under the SIL Open Font License 1.1: see\n"
      "// textlib/fonts/NOTICE and textlib/fonts/LICENSE-OFL.txt.\n"
      "#include \"textlib/Fonts.h\"\n\nnamespace jamotype {\n\n"
      "const std::uint8_t BuiltinAsciiFont[AsciiFontBytes] = {\n";
  for (int g = 0; g < 96; ++g) text += "    " + ByteList(ascii, 16 * g, 16) + "  // " + AsciiName(g) + "\n";
  text += "};\n\nconst std::uint8_t BuiltinHangulFont[HangulFontBytes + CellBytes] = {\n";
  for (int g = 0; g <= GlyphCount; ++g) {
    const auto bytes = g < GlyphCount ? CellBytes(fitter.Glyph(g)) : std::vector<std::uint8_t>(32);
    text += "    " + ByteList(bytes, 0, 16) + "\n    " + ByteList(bytes, 16, 16) + "  // " +
            (g < GlyphCount ? GlyphName(g) : std::string("blank")) + "\n";
  }
  text += "};\n\n} // namespace jamotype\n";
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: jamotype-fontgen UNIFONT_HEX OUT_CPP\n");
    return 2;
  }
  try {
    const auto glyphs = ReadHex(argv[1]);
    const auto ascii = BuildAsciiFont(glyphs);
    TJamoFitter fitter(ReadSyllables(glyphs), DrawnGlyphs());
    fitter.Fit();
    std::ofstream out(argv[2], std::ios::binary);
    out << SourceText(ascii, fitter);
    if (!out.flush()) throw std::runtime_error(std::string("cannot write ") + argv[2]);
    const auto [ks, all] = fitter.ExactCounts();
    std::printf("exact: %d of %d KS X 1001 syllables (%.1f%%), %d of %d syllables (%.1f%%)\n", ks,
                ws2jh::HangulSyllableCount, 100.0 * ks / ws2jh::HangulSyllableCount, all, SyllableCount,
                100.0 * all / SyllableCount);
    const auto [closest, tooClose] = fitter.Separation();
    std::printf(
        "pairs of KS X 1001 syllables 8 or more pixels apart in Unifont: the closest %zu "
        "pixels apart, %d closer than 6\n",
        closest, tooClose);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "jamotype-fontgen: %s\n", error.what());
    return 1;
  }
  return 0;
}
