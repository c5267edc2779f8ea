// Fuzz target: any bytes through the conversions between Wansung, Johab and UTF-8.
//
// Both pair conversions keep the length; Wansung to Johab never changes a byte below 0x80, Johab
// to Wansung none that is not the trail of a pair; a Johab text made from Wansung syllables
// converts back; every precomposed syllable found in the input survives the trip through its
// Johab code; UTF-8 conversions of any bytes finish, a text found encodable gains no "?" of its
// own in Wansung, and a Wansung syllable's UTF-8 form is three bytes.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/common/FuzzSupport.h"
#include "textlib/WS2JH.h"

namespace {
// The length is kept, and so is every byte below 0x80, except (where trailsMayChange) one that is
// the trail of a pair: a byte of 0x80 or above takes the next byte with it.
void CheckAsciiKept(std::string_view before, std::string_view after, std::string_view what, bool trailsMayChange) {
  fuzz::Require(before.size() == after.size(), std::string(what) + " changed the length");
  for (std::size_t i = 0; i < before.size(); ++i) {
    auto byte = static_cast<std::uint8_t>(before[i]);
    if (byte >= 0x80 && i + 1 < before.size() && trailsMayChange) {
      ++i;  // the pair's trail may change
      continue;
    }
    if (byte < 0x80) fuzz::Require(after[i] == before[i], std::string(what) + " changed a byte below 0x80");
  }
}

// Only the Wansung syllables of the input (leads 0xB0-0xC8, trails 0xA1-0xFE), pair by pair.
std::string SyllablesOnly(std::string_view text) {
  std::string syllables;
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    auto lead = static_cast<std::uint8_t>(text[i]), trail = static_cast<std::uint8_t>(text[i + 1]);
    if (lead >= 0xB0 && lead <= 0xC8 && trail >= 0xA1 && trail <= 0xFE) syllables.append(text.substr(i, 2));
  }
  return syllables;
}

void CheckSyllableCodes(std::string_view text) {
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    char32_t c = 0xAC00 + (static_cast<std::uint8_t>(text[i]) << 8 | static_cast<std::uint8_t>(text[i + 1])) % 11172;
    std::uint16_t code = ws2jh::JohabOfSyllable(c);
    fuzz::Require(code != 0 && ws2jh::SyllableOfJohab(code) == c, "a syllable does not survive its Johab code");
    ws2jh::SyllableOfJohab(
        static_cast<std::uint16_t>(static_cast<std::uint8_t>(text[i]) << 8 | static_cast<std::uint8_t>(text[i + 1])));
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // A Wansung trail is 0xA1 or above, so no byte below 0x80 is ever part of a pair that converts;
  // a Johab syllable's trail may be one (0x41-0x7E).
  CheckAsciiKept(text, ws2jh::WansungToJohab(text), "WansungToJohab", false);
  CheckAsciiKept(text, ws2jh::JohabToWansung(text), "JohabToWansung", true);

  std::string syllables = SyllablesOnly(text);
  fuzz::Require(ws2jh::JohabToWansung(ws2jh::WansungToJohab(syllables)) == syllables,
                "Wansung syllables do not come back from Johab");
  CheckSyllableCodes(text);

  std::string wansung = ws2jh::Utf8ToWansung(text);
  std::string utf8 = ws2jh::WansungToUtf8(text);
  if (ws2jh::IsWansungEncodable(text))
    fuzz::Require(wansung.find('?') == std::string::npos || text.find('?') != std::string_view::npos,
                  "an encodable text gained a \"?\"");
  fuzz::Require(ws2jh::WansungToUtf8(syllables).size() == syllables.size() / 2 * 3,
                "a syllable's UTF-8 form is not three bytes");
  ws2jh::Utf8ToWansung(utf8);
  return 0;
}
