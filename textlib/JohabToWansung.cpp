// Johab to Wansung: the game's direction, with its own copy of the syllable table as byte pairs.
#include "textlib/WS2JH.h"

#include "textlib/PairWalk.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace ws2jh {
namespace {

using TBytePair = std::array<std::uint8_t, 2>;

// Entry n: Johab lead and trail of Wansung syllable (0xB0 + n / 94, 0xA1 + n % 94).
constexpr TBytePair HangulCodeTable[HangulSyllableCount] = {
#define HANGUL_CODE(code) TBytePair{std::uint8_t((code) >> 8), std::uint8_t(code)},
#include "textlib/HangulCodeTable.inc"
#undef HANGUL_CODE
};

constexpr int RowCells = 94;

}  // namespace

void JohabPairToWansung(std::uint8_t& lead, std::uint8_t& trail) {
  // The table rises strictly, so a binary search finds the one match a linear scan would.
  const TBytePair key{lead, trail};
  const auto* end = std::end(HangulCodeTable);
  const auto* match = std::lower_bound(std::begin(HangulCodeTable), end, key);
  if (match == end || *match != key) return;
  const auto n = int(match - std::begin(HangulCodeTable));
  lead = std::uint8_t(0xB0 + n / RowCells);
  trail = std::uint8_t(0xA1 + n % RowCells);
}

std::string JohabToWansung(std::string_view text) { return ConvertPairs(text, JohabPairToWansung); }

}  // namespace ws2jh
