// THangul: font slots, font files, syllable composition, outline, shading and plotting.
#include "textlib/WinHan.h"

#include "platform/Files.h"
#include "textlib/Fonts.h"
#include "textlib/PairWalk.h"
#include "textlib/WS2JH.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <new>
#include <string>
#include <system_error>

namespace jamotype {
namespace {

// Johab 5-bit codes to jamo ordinals (1-based, in the font's set order); 0 = no jamo.
constexpr std::array<std::uint8_t, 32> InitialOrdinal = {0,  0,  1,  2,  3,  4,  5,  6,  7,  8, 9,
                                                         10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
constexpr std::array<std::uint8_t, 32> MedialOrdinal = {0,  0, 0, 1,  2,  3,  4,  5,  0,  0, 6, 7,  8,  9,  10,
                                                        11, 0, 0, 12, 13, 14, 15, 16, 17, 0, 0, 18, 19, 20, 21};
constexpr std::array<std::uint8_t, 32> FinalOrdinal = {0,  0,  1,  2, 3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                                       14, 15, 16, 0, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27};

// Johab initial codes 1 (fill) to 20 make up the syllable area (leads 0x84-0xD3); everything
// else (symbols at 0xD4 and 0xD9-0xDE, hanja, private codes) is no syllable at all.
constexpr int LastInitialCode = 20;

// First glyph of each set (the glyph of jamo ordinal k is base + k - 1).
constexpr int InitialSet[8] = {0, 19, 38, 57, 76, 95, 114, 133};
constexpr int MedialSet[4] = {152, 173, 194, 215};
constexpr int FinalSet[4] = {236, 263, 290, 317};

struct TSetBases {
  int Initial = 0;
  int Medial = 0;
  int Final = 0;
};

bool OneOf(int value, std::initializer_list<int> values) {
  for (int v : values)
    if (v == value) return true;
  return false;
}

bool IsVerticalVowel(int m) { return (m >= 1 && m <= 8) || m == 21; }

// The set of each part: initials by the vowel's shape and whether a final follows, medials by
// whether the initial is ㄱ or ㅋ and whether a final follows, finals by the vowel.
TSetBases ChooseSets(int i, int m, int f) {
  TSetBases b;
  const bool kiyeok = OneOf(i, {1, 16});
  const bool otherInitial = i >= 2 && i <= 19 && !kiyeok;
  if (f >= 1) {
    if (IsVerticalVowel(m))
      b.Initial = InitialSet[5];
    else if (OneOf(m, {9, 13, 14, 18, 19}))
      b.Initial = InitialSet[6];
    else if (OneOf(m, {10, 11, 12, 15, 16, 17, 20}))
      b.Initial = InitialSet[7];
    if (kiyeok)
      b.Medial = MedialSet[2];
    else if (otherInitial)
      b.Medial = MedialSet[3];
    if (OneOf(m, {1, 3, 10}))
      b.Final = FinalSet[0];
    else if (OneOf(m, {5, 7, 12, 15, 17, 20, 21}))
      b.Final = FinalSet[1];
    else if (OneOf(m, {2, 4, 6, 8, 11, 16}))
      b.Final = FinalSet[2];
    else if (OneOf(m, {9, 13, 14, 18, 19}))
      b.Final = FinalSet[3];
  } else {
    if (IsVerticalVowel(m))
      b.Initial = InitialSet[0];
    else if (OneOf(m, {9, 13, 19}))
      b.Initial = InitialSet[1];
    else if (OneOf(m, {14, 18}))
      b.Initial = InitialSet[2];
    else if (OneOf(m, {10, 11, 12, 20}))
      b.Initial = InitialSet[3];
    else if (OneOf(m, {15, 16, 17}))
      b.Initial = InitialSet[4];
    if (kiyeok)
      b.Medial = MedialSet[0];
    else if (otherInitial)
      b.Medial = MedialSet[1];
  }
  // A lone vowel (fill initial) or a lone final (fill medial) matches none of the rules; a
  // base of 0 would then address initial glyphs, so such a part takes its plain set instead.
  if (m >= 1 && b.Medial == 0) b.Medial = f >= 1 ? MedialSet[3] : MedialSet[1];
  if (f >= 1 && b.Final == 0) b.Final = FinalSet[0];
  return b;
}

void OrGlyph(const std::uint8_t* font, int glyph, std::array<std::uint8_t, 34>& cell) {
  const std::uint8_t* g = font + std::size_t(glyph) * CellBytes;
  for (std::size_t k = 0; k < CellBytes; ++k) cell[k] |= g[k];
}

// Lights every pixel whose 3 x 3 neighbourhood holds a lit pixel, except that the sideways step
// works on each byte by itself: column 7 does not reach column 8, nor column 8 column 7.
void Thicken(std::array<std::uint8_t, 34>& cell) {
  for (int r = 0; r <= 15; ++r) {
    cell[2 * r] |= cell[2 * r + 2];
    cell[2 * r + 1] |= cell[2 * r + 3];
  }
  for (int r = 15; r >= 1; --r) {
    cell[2 * r] |= cell[2 * r - 2];
    cell[2 * r + 1] |= cell[2 * r - 1];
  }
  for (int k = 0; k < 32; ++k) cell[k] |= std::uint8_t(cell[k] >> 1);
  for (int k = 0; k < 32; ++k) cell[k] |= std::uint8_t(cell[k] << 1);
}

// Each byte of the colour scaled by (24 - row) / 24; bits 24-31 are dropped.
std::uint32_t ShadedColour(std::uint32_t colour, int row) {
  const auto scale = [row](std::uint32_t v) { return (v & 0xFF) * std::uint32_t(24 - row) / 24; };
  return scale(colour >> 16) << 16 | scale(colour >> 8) << 8 | scale(colour);
}

// The file name to open: unchanged when it holds a "." anywhere, else with ".Fnt" appended.
std::string FontFileName(const char* name) {
  std::string file(name);
  if (file.find('.') == std::string::npos) file += ".Fnt";
  return file;
}

// A buffer of size bytes filled from the named file as far as it goes, the rest zero; null
// when the file cannot be opened, is not a regular file (a folder, a FIFO, a device) or no
// memory is to be had. Bytes past `size` are never read.
std::unique_ptr<std::uint8_t[]> ReadFontFile(const char* name, std::size_t size) noexcept {
  try {
    platform::FileRead file = platform::ReadRegularFile(FontFileName(name), size, platform::Oversize::Truncate);
    if (!file) return nullptr;
    std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[size]());
    if (buffer) std::copy(file.bytes.begin(), file.bytes.end(), buffer.get());
    return buffer;
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

THangul::THangul(TPlotRoutine plot)
    : AsciiFont(BuiltinAsciiFont), HangulFont(BuiltinHangulFont), HangulUnit(0), HangulMode(1), Plot(plot) {}

THangul::THangul(TPlotRoutine plot, const char* asciiFile, const char* hangulFile) : THangul(plot) {
  LoadFonts(asciiFile, hangulFile);
}

THangul::~THangul() = default;

void THangul::LoadFonts(const char* asciiFile, const char* hangulFile) noexcept {
  ownedAscii_.reset();
  ownedHangul_.reset();
  if (asciiFile != nullptr) ownedAscii_ = ReadFontFile(asciiFile, AsciiFontBytes);
  if (hangulFile != nullptr) ownedHangul_ = ReadFontFile(hangulFile, HangulFontBufferBytes);
  AsciiFont = ownedAscii_ ? ownedAscii_.get() : BuiltinAsciiFont;
  HangulFont = ownedHangul_ ? ownedHangul_.get() : BuiltinHangulFont;
}

void THangul::Print(std::int32_t x, std::int32_t y, const char* text, std::int32_t colour, std::uint8_t outline) {
  if (Plot == nullptr) return;  // initialised without a plot routine: nothing to draw with
  std::string s = text != nullptr ? std::string(text) : std::string();
  if (HangulMode == 1) ws2jh::ConvertPairsInPlace(s, ws2jh::WansungPairToJohab);
  // Pen arithmetic wraps like the 32-bit integers the plot routine receives.
  const auto penY = std::uint32_t(y);
  TCell cell;
  for (std::size_t i = 0; i < s.size();) {
    const auto penX = std::uint32_t(x) + std::uint32_t(8 * i);
    const auto byte = std::uint8_t(s[i]);
    if (byte >= 0x80 && i + 1 < s.size()) {
      BuildHangulCell(byte, std::uint8_t(s[i + 1]), cell);
      i += 2;
    } else {
      BuildAsciiCell(byte, cell);
      i += 1;
    }
    DrawGlyph(penX, penY, cell, std::uint32_t(colour), outline != 0);
  }
}

void THangul::BuildAsciiCell(std::uint8_t code, TCell& cell) const {
  if (code < 31) code = 31;
  if (code > 126) code = 32;
  const std::uint8_t* glyph = AsciiFont + std::size_t(code - 31) * AsciiGlyphBytes;
  cell.fill(0);
  for (int r = 0; r < 16; ++r) cell[2 * r] = glyph[r];
}

void THangul::BuildHangulCell(std::uint8_t lead, std::uint8_t trail, TCell& cell) const {
  cell.fill(0);
  const int initialCode = (lead >> 2) & 31;
  if (initialCode < 1 || initialCode > LastInitialCode) return;
  const int i = InitialOrdinal[initialCode];
  const int m = MedialOrdinal[((lead & 3) << 3) | (trail >> 5)];
  const int f = FinalOrdinal[trail & 31];
  const TSetBases bases = ChooseSets(i, m, f);
  if (i >= 1) OrGlyph(HangulFont, bases.Initial + i - 1, cell);
  if (m >= 1) OrGlyph(HangulFont, bases.Medial + m - 1, cell);
  if (f >= 1) OrGlyph(HangulFont, bases.Final + f - 1, cell);
}

void THangul::DrawGlyph(std::uint32_t penX, std::uint32_t penY, TCell& cell, std::uint32_t colour, bool outline) const {
  if (outline) {
    const TCell saved = cell;
    Thicken(cell);
    DrawCell(penX, penY, cell, 0);
    cell = saved;
  }
  DrawCell(penX, penY, cell, colour);
}

void THangul::DrawCell(std::uint32_t penX, std::uint32_t penY, const TCell& cell, std::uint32_t colour) const {
  if (HangulUnit > 1) return;
  for (int r = 0; r < 16; ++r) {
    auto bits = std::uint16_t(cell[2 * r] << 8 | cell[2 * r + 1]);
    if (bits == 0) continue;
    const std::uint32_t rowColour = HangulUnit == 1 ? ShadedColour(colour, r) : colour;
    const auto py = std::int32_t(penY + std::uint32_t(r));
    while (bits != 0) {
      const int c = std::countl_zero(bits);  // leftmost lit pixel first
      bits = std::uint16_t(bits & ~(0x8000u >> c));
      Plot(std::int32_t(penX + std::uint32_t(c)), py, std::int32_t(rowColour));
    }
  }
}

}  // namespace jamotype
