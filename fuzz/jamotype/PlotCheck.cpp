// A plot routine that checks every pixel PrintHangul plots against what the call may draw.
#include "PlotCheck.h"

#include <cstring>

#include "fuzz/common/FuzzSupport.h"

namespace fuzz {

namespace {
TPrintExpectation Expected;
long Plotted = 0;

// Each byte of the colour scaled by (24 - row) / 24, as the shaded style draws row `row`.
std::uint32_t Shaded(std::uint32_t colour, std::uint32_t row) {
  auto scale = [row](std::uint32_t v) { return (v & 0xFF) * (24 - row) / 24; };
  return scale(colour >> 16) << 16 | scale(colour >> 8) << 8 | scale(colour);
}
}  // namespace

void JAMOTYPE_CALL CheckedPlot(std::int32_t x, std::int32_t y, std::int32_t colour) {
  ++Plotted;
  // Pen positions wrap like 32-bit integers, so the offsets are taken the same way.
  std::uint32_t dx = static_cast<std::uint32_t>(x) - static_cast<std::uint32_t>(Expected.X);
  std::uint32_t dy = static_cast<std::uint32_t>(y) - static_cast<std::uint32_t>(Expected.Y);
  Require(Expected.Unit <= 1, "a pixel was plotted in a style that draws nothing");
  Require(dx < 8 * (Expected.Bytes + 1), "a pixel was plotted right of the text's cells");
  Require(dy < 16, "a pixel was plotted outside the text's rows");
  auto c = static_cast<std::uint32_t>(colour);
  bool fill = Expected.Unit == 0 ? c == Expected.Colour : c == Shaded(Expected.Colour, dy);
  Require(fill || (Expected.Outline && c == 0), "a pixel was plotted in a colour the call did not give");
}

long PrintChecked(std::int32_t x, std::int32_t y, const std::string& text, std::uint32_t colour, int mode, int unit,
                  bool outline) {
  SetHangulMode(mode);
  SetHangulUnit(unit);
  Expected = {x, y, std::strlen(text.c_str()), colour, unit & 0xFF, outline};
  Plotted = 0;
  PrintHangul(x, y, text.c_str(), static_cast<std::int32_t>(colour), outline ? 1 : 0);
  return Plotted;
}

}  // namespace fuzz
