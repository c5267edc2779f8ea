// UTF-8 to and from Wansung, so that the game's Korean texts can be written as UTF-8 in its source.
#include "textlib/WS2JH.h"

#include <cstdint>
#include <unordered_map>

namespace ws2jh {
namespace {

constexpr int RowCells = 94;
constexpr int SymbolRows = 12;

// Code point of each cell of rows 1-12 (Wansung 0xA1A1-0xACFE); 0 for an unassigned cell.
constexpr char32_t SymbolTable[SymbolRows * RowCells] = {
#define KS_SYMBOL(point) point,
#include "textlib/KsSymbolTable.inc"
#undef KS_SYMBOL
};

constexpr char32_t FirstSyllable = 0xAC00;
constexpr char32_t LastSyllable = 0xD7A3;
constexpr char32_t Replacement = 0xFFFD;

// Johab 5-bit medial code of each vowel index 0-20 (ㅏ ... ㅣ).
constexpr int VowelCode[21] = {3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15,
                               18, 19, 20, 21, 22, 23, 26, 27, 28, 29};

int VowelIndexOfCode(int code) {
    for (int v = 0; v < 21; ++v)
        if (VowelCode[v] == code) return v;
    return -1;
}

// Final index 0-27 (0 = none) of a Johab 5-bit final code; -1 for no final jamo.
int FinalIndexOfCode(int code) {
    if (code == 1) return 0;
    if (code >= 2 && code <= 17) return code - 1;
    if (code >= 19 && code <= 29) return code - 2;
    return -1;
}

// The Wansung pair (lead high) of each symbol-row code point, built on first use.
const std::unordered_map<char32_t, std::uint16_t>& SymbolPairs() {
    static const auto pairs = [] {
        std::unordered_map<char32_t, std::uint16_t> map;
        for (int n = 0; n < SymbolRows * RowCells; ++n)
            if (SymbolTable[n] != 0)
                map.emplace(SymbolTable[n],
                            std::uint16_t((0xA1 + n / RowCells) << 8 | (0xA1 + n % RowCells)));
        return map;
    }();
    return pairs;
}

// The Wansung pair of a code point, lead byte high; 0 when Wansung cannot hold it here.
std::uint16_t WansungPairOf(char32_t point) {
    if (point >= FirstSyllable && point <= LastSyllable) {
        const std::uint16_t code = JohabOfSyllable(point);
        auto lead = std::uint8_t(code >> 8);
        auto trail = std::uint8_t(code);
        JohabPairToWansung(lead, trail);
        return lead >= 0xB0 && lead <= 0xC8 ? std::uint16_t(lead << 8 | trail) : 0;
    }
    const auto& pairs = SymbolPairs();
    const auto found = pairs.find(point);
    return found == pairs.end() ? 0 : found->second;
}

// The code point of a Wansung pair; Replacement when it is none this unit knows.
char32_t CodePointOf(std::uint8_t lead, std::uint8_t trail) {
    if (trail < 0xA1 || trail > 0xFE) return Replacement;
    if (lead >= 0xA1 && lead <= 0xAC) {
        const char32_t point = SymbolTable[(lead - 0xA1) * RowCells + trail - 0xA1];
        return point != 0 ? point : Replacement;
    }
    if (lead >= 0xB0 && lead <= 0xC8) {
        WansungPairToJohab(lead, trail);
        return SyllableOfJohab(std::uint16_t(lead << 8 | trail));
    }
    return Replacement;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes the UTF-8 sequence at text[i]; advances i past it. A malformed sequence (bad lead byte,
// missing continuation, overlong form, surrogate, beyond U+10FFFF) yields Replacement and is
// skipped together with the continuation bytes that follow its first byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    int length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (lead >= 0xF5) length = 0;
    char32_t point = length == 4 ? lead & 0x07 : length == 3 ? lead & 0x0F : lead & 0x1F;
    int taken = 1;
    while (length != 0 && taken < length && i < text.size() &&
           IsContinuation(static_cast<unsigned char>(text[i]))) {
        point = point << 6 | (static_cast<unsigned char>(text[i++]) & 0x3F);
        ++taken;
    }
    const bool overlong = (length == 3 && point < 0x800) || (length == 4 && point < 0x10000);
    const bool invalid = point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF);
    if (length == 0 || taken < length || overlong || invalid) {
        while (i < text.size() && IsContinuation(static_cast<unsigned char>(text[i]))) ++i;
        return Replacement;
    }
    return point;
}

void AppendUtf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out += char(point);
    } else if (point < 0x800) {
        out += char(0xC0 | point >> 6);
        out += char(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += char(0xE0 | point >> 12);
        out += char(0x80 | (point >> 6 & 0x3F));
        out += char(0x80 | (point & 0x3F));
    } else {
        out += char(0xF0 | point >> 18);
        out += char(0x80 | (point >> 12 & 0x3F));
        out += char(0x80 | (point >> 6 & 0x3F));
        out += char(0x80 | (point & 0x3F));
    }
}

// Converts utf8 into Wansung; returns false when any character had to become "?".
bool ConvertToWansung(std::string_view utf8, std::string& out) {
    bool complete = true;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t point = DecodeUtf8(utf8, i);
        if (point < 0x80) {
            out += char(point);
            continue;
        }
        const std::uint16_t pair = point == Replacement ? 0 : WansungPairOf(point);
        if (pair == 0) {
            out += '?';
            complete = false;
        } else {
            out += char(pair >> 8);
            out += char(pair & 0xFF);
        }
    }
    return complete;
}

} // namespace

std::uint16_t JohabOfSyllable(char32_t syllable) {
    if (syllable < FirstSyllable || syllable > LastSyllable) return 0;
    const int s = int(syllable - FirstSyllable);
    const int initial = s / 588, vowel = (s % 588) / 28, final = s % 28;
    const int finalCode = final == 0 ? 1 : final <= 16 ? final + 1 : final + 2;
    return std::uint16_t(0x8000 | (initial + 2) << 10 | VowelCode[vowel] << 5 | finalCode);
}

char32_t SyllableOfJohab(std::uint16_t code) {
    if ((code & 0x8000) == 0) return 0;
    const int initial = (code >> 10 & 31) - 2;
    const int vowel = VowelIndexOfCode(code >> 5 & 31);
    const int final = FinalIndexOfCode(code & 31);
    if (initial < 0 || initial > 18 || vowel < 0 || final < 0) return 0;
    return FirstSyllable + char32_t(initial * 588 + vowel * 28 + final);
}

std::string Utf8ToWansung(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    ConvertToWansung(utf8, out);
    return out;
}

bool IsWansungEncodable(std::string_view utf8) {
    std::string out;
    return ConvertToWansung(utf8, out);
}

std::string WansungToUtf8(std::string_view wansung) {
    std::string out;
    out.reserve(wansung.size() * 3 / 2);
    for (std::size_t i = 0; i < wansung.size();) {
        const auto lead = std::uint8_t(wansung[i]);
        if (lead < 0x80) {
            out += char(lead);
            ++i;
            continue;
        }
        const bool paired = i + 1 < wansung.size();
        AppendUtf8(out, paired ? CodePointOf(lead, std::uint8_t(wansung[i + 1])) : Replacement);
        i += 2;
    }
    return out;
}

} // namespace ws2jh
