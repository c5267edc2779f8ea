// Wansung to Johab: the direction the renderer uses, with the syllable table as 16-bit codes.
#include "textlib/WS2JH.h"

#include "textlib/PairWalk.h"

#include <cstdint>

namespace ws2jh {
namespace {

// Entry n: Johab code of Wansung syllable (0xB0 + n / 94, 0xA1 + n % 94), lead byte high.
constexpr std::uint16_t HangulCodeTable[HangulSyllableCount] = {
#define HANGUL_CODE(code) code,
#include "textlib/HangulCodeTable.inc"
#undef HANGUL_CODE
};

constexpr int RowCells = 94;

bool IsTrail(std::uint8_t b) { return b >= 0xA1 && b <= 0xFE; }

// Two Wansung rows share one Johab lead: the even row's cells go to trails 0x31-0x7E and
// 0x91-0xA0 (skipping 0x7F-0x90), the odd row's keep their trail 0xA1-0xFE.
void PairedRowsToJohab(std::uint8_t& lead, std::uint8_t& trail, std::uint8_t firstLead, std::uint8_t johabLead) {
  const int row = lead - firstLead;
  lead = std::uint8_t(johabLead + row / 2);
  if (row % 2 == 0) trail = std::uint8_t(trail <= 0xEE ? trail - 0x70 : trail - 0x5E);
}

}  // namespace

void WansungPairToJohab(std::uint8_t& lead, std::uint8_t& trail) {
  if (!IsTrail(trail)) return;
  if (lead >= 0xA1 && lead <= 0xAC) {
    PairedRowsToJohab(lead, trail, 0xA1, 0xD9);
  } else if (lead == 0xAD) {
    lead = 0xD4;
    trail = std::uint8_t(trail - 0x21);
  } else if (lead == 0xAE) {
    if (trail > 0xC1) return;
    lead = 0xD4;
    trail = std::uint8_t(trail + 0x3D);
  } else if (lead >= 0xB0 && lead <= 0xC8) {
    const std::uint16_t code = HangulCodeTable[(lead - 0xB0) * RowCells + trail - 0xA1];
    lead = std::uint8_t(code >> 8);
    trail = std::uint8_t(code);
  } else if (lead >= 0xCA && lead <= 0xFD) {
    PairedRowsToJohab(lead, trail, 0xCA, 0xE0);
  }
}

std::string WansungToJohab(std::string_view text) { return ConvertPairs(text, WansungPairToJohab); }

}  // namespace ws2jh
