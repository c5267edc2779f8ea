// The glyph layouts shared by all fonts and the two built-in fonts (private to the library).
//
// Glyph cell: 16 x 16 pixels in 32 bytes, 16 rows from the top, each row two bytes with the left
// byte (pixels 0-7) first and the most significant bit leftmost; a set bit is a lit pixel.
//
// ASCII font, 1536 bytes: 96 glyphs of 16 bytes (one byte per row, 8 pixels wide); glyph g is
// character code g + 31, so glyph 0 (shown for every control code) is code 31 and glyph 95 "~".
//
// Hangul font: 344 glyphs of 32 bytes in 16 sets of jamo variants, one set after the other:
// initial consonants sets 0-7 (19 glyphs each, glyphs 0-151), medial vowels sets 0-3 (21 each,
// 152-235), final consonants sets 0-3 (27 each, 236-343). Within a set the jamo follow the order
// ㄱ ㄲ ㄴ ㄷ ㄸ ㄹ ㅁ ㅂ ㅃ ㅅ ㅆ ㅇ ㅈ ㅉ ㅊ ㅋ ㅌ ㅍ ㅎ (initials), ㅏ ㅐ ㅑ ㅒ ㅓ ㅔ ㅕ ㅖ ㅗ ㅘ ㅙ ㅚ ㅛ ㅜ ㅝ
// ㅞ ㅟ ㅠ ㅡ ㅢ ㅣ (medials), ㄱ ㄲ ㄳ ㄴ ㄵ ㄶ ㄷ ㄹ ㄺ ㄻ ㄼ ㄽ ㄾ ㄿ ㅀ ㅁ ㅂ ㅄ ㅅ ㅆ ㅇ ㅈ ㅊ ㅋ ㅌ ㅍ ㅎ
// (finals). Every jamo is drawn in its place within the full cell, so a syllable is the OR of up
// to three glyphs. Font files (".Fnt") hold exactly these bytes with no header.
#pragma once

#include <cstddef>
#include <cstdint>

namespace jamotype {

constexpr std::size_t CellBytes = 32;
constexpr std::size_t AsciiGlyphBytes = 16;
constexpr std::size_t AsciiFontBytes = 96 * AsciiGlyphBytes;  // 1536
constexpr std::size_t HangulGlyphCount = 344;
constexpr std::size_t HangulFontBytes = HangulGlyphCount * CellBytes;  // 11008 used
constexpr std::size_t HangulFontBufferBytes = 16000;                   // room for 500 glyphs

/// Built-in ASCII font: glyphs of codes 33-126 lie in rows 1-14; rows 0 and 15 are empty.
extern const std::uint8_t BuiltinAsciiFont[AsciiFontBytes];
/// Built-in Hangul font: the 344 jamo glyphs followed by one blank glyph never addressed.
extern const std::uint8_t BuiltinHangulFont[HangulFontBytes + CellBytes];

}  // namespace jamotype
