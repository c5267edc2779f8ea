// UTF-8 to and from Wansung through glibc's converter, so that the game's Korean texts can be
// written as UTF-8 in its source and the launcher can show and store any Wansung name.
#include "textlib/WS2JH.h"

#include <iconv.h>

#include <cstdint>
#include <optional>

namespace ws2jh {
namespace {

constexpr char32_t FirstSyllable = 0xAC00;
constexpr char32_t LastSyllable = 0xD7A3;
constexpr char32_t Replacement = 0xFFFD;

// Johab 5-bit medial code of each vowel index 0-20 (ㅏ ... ㅣ).
constexpr int VowelCode[21] = {3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 18, 19, 20, 21, 22, 23, 26, 27, 28, 29};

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

// One direction of glibc's converter between UTF-8 and Wansung (EUC-KR: KS X 1001 in its EUC
// form), opened once per thread.
class TConverter {
 public:
  TConverter(const char* to, const char* from) : Handle(iconv_open(to, from)) {}
  TConverter(const TConverter&) = delete;
  TConverter& operator=(const TConverter&) = delete;
  ~TConverter() {
    if (Handle != iconv_t(-1)) iconv_close(Handle);
  }
  // The whole of `in` converted, or nothing when the converter rejects any of it.
  std::optional<std::string> Convert(std::string_view in) {
    if (Handle == iconv_t(-1)) return std::nullopt;
    iconv(Handle, nullptr, nullptr, nullptr, nullptr);
    std::string source(in);
    char out[16];
    char* src = source.data();
    char* dst = out;
    std::size_t srcLeft = source.size(), dstLeft = sizeof out;
    if (iconv(Handle, &src, &srcLeft, &dst, &dstLeft) == std::size_t(-1) || srcLeft != 0) return std::nullopt;
    return std::string(out, dst);
  }

 private:
  iconv_t Handle;
};

TConverter& ToWansung() {
  thread_local TConverter converter("EUC-KR", "UTF-8");
  return converter;
}

TConverter& FromWansung() {
  thread_local TConverter converter("UTF-8", "EUC-KR");
  return converter;
}

bool IsPairByte(std::uint8_t byte) { return byte >= 0xA1 && byte <= 0xFE; }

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
  while (length != 0 && taken < length && i < text.size() && IsContinuation(static_cast<unsigned char>(text[i]))) {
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

// Converts utf8 into Wansung one character at a time; returns false when any character had to
// become "?".
bool ConvertToWansung(std::string_view utf8, std::string& out) {
  bool complete = true;
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t point = DecodeUtf8(utf8, i);
    if (point < 0x80) {
      out += char(point);
      continue;
    }
    std::string one;
    if (point != Replacement) AppendUtf8(one, point);
    const auto pair = one.empty() ? std::nullopt : ToWansung().Convert(one);
    if (pair && pair->size() == 2) {
      out += *pair;
    } else {
      out += '?';
      complete = false;
    }
  }
  return complete;
}

}  // namespace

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
    // Both bytes of a KS X 1001 pair lie in 0xA1-0xFE; glibc's converter would take other
    // bytes of 0x80 or above one by one, as control characters.
    const bool paired = i + 1 < wansung.size() && IsPairByte(lead) && IsPairByte(std::uint8_t(wansung[i + 1]));
    const auto point = paired ? FromWansung().Convert(wansung.substr(i, 2)) : std::nullopt;
    if (point)
      out += *point;
    else
      AppendUtf8(out, Replacement);
    i += 2;
  }
  return out;
}

}  // namespace ws2jh
