// Conversion between Wansung (EUC form of KS X 1001), Johab and UTF-8 for Korean byte strings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ws2jh {

/// Number of Hangul syllables in KS X 1001 (Wansung leads 0xB0-0xC8, trails 0xA1-0xFE).
constexpr int HangulSyllableCount = 2350;

/// Converts one Wansung pair to Johab in place. Symbol rows 1-12 go to leads 0xD9-0xDE, rows 13 and
/// the first 33 cells of row 14 to lead 0xD4, syllables through the syllable table, hanja rows to
/// leads 0xE0-0xF9. Any pair no rule accepts (a trail outside 0xA1-0xFE, an unassigned lead) is
/// left as it is.
void WansungPairToJohab(std::uint8_t& lead, std::uint8_t& trail);

/// A copy of text, of the same length, with every Wansung pair converted to Johab. A byte of 0x80 or
/// above always takes the next byte with it (even an ASCII one); a lone one at the end stays as it
/// is; bytes below 0x80 are never changed.
std::string WansungToJohab(std::string_view text);

/// Converts one Johab pair to Wansung in place when it is one of the 2350 KS X 1001 syllables;
/// any other pair (symbols, hanja, lone letters, other syllables) is left as it is.
void JohabPairToWansung(std::uint8_t& lead, std::uint8_t& trail);

/// A copy of text, of the same length, with every Johab syllable of KS X 1001 converted to
/// Wansung; the walk over the bytes is the same as in WansungToJohab.
std::string JohabToWansung(std::string_view text);

/// The Johab code (lead byte in the high 8 bits) of a precomposed Hangul syllable U+AC00-U+D7A3
/// built from its jamo; 0 for any other code point. Covers all 11172 syllables, not only KS X 1001.
std::uint16_t JohabOfSyllable(char32_t syllable);

/// The precomposed syllable (U+AC00-U+D7A3) a Johab code stands for; 0 when the code's initial,
/// medial and final fields are not a complete syllable (fill codes, symbols, hanja, invalid fields).
char32_t SyllableOfJohab(std::uint16_t code);

/// The Wansung bytes (KS X 1001 in its EUC form, as glibc's iconv "EUC-KR" converts) of a UTF-8
/// text. ASCII passes unchanged; every character of KS X 1001 (the 2350 syllables, letters,
/// symbols and hanja) becomes its pair. A character Wansung cannot hold and every malformed UTF-8
/// sequence each become one "?".
std::string Utf8ToWansung(std::string_view utf8);

/// True when Utf8ToWansung converts the text without putting in any "?" of its own.
bool IsWansungEncodable(std::string_view utf8);

/// The UTF-8 form of a Wansung text: the reverse of Utf8ToWansung. A byte of 0x80 or above takes
/// the next byte with it; a pair that is no character of KS X 1001 (an unassigned cell, a Johab
/// code, a lone byte at the end) becomes U+FFFD.
std::string WansungToUtf8(std::string_view wansung);

}  // namespace ws2jh
