// Fuzz target: any text through PrintHangul, in both encodings and every style.
//
// Input: byte 0 chooses the encoding (bit 0: Wansung, else Johab), the style (bits 1-2: 0 flat,
// 1 shaded, 2 and 3 nothing) and the outline (bit 3); bytes 1-4 and 5-8 are x and y (little-endian,
// any 32-bit value, so the pen wraps at the ends); bytes 9-12 the colour; the rest is the text (up
// to its first zero byte). Every plotted pixel must lie in the text's cells and have a colour the
// call allows (see PlotCheck.h).
#include <cstdint>
#include <string>

#include "PlotCheck.h"

namespace {
constexpr std::size_t Prefix = 13;

std::uint32_t Read32(const std::uint8_t* at) {
  return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitializeJt(fuzz::CheckedPlot);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < Prefix) return 0;
  int mode = (data[0] & 1) ? 1 : 0;
  int unit = (data[0] >> 1) & 3;
  bool outline = (data[0] & 8) != 0;
  std::string text(reinterpret_cast<const char*>(data + Prefix), size - Prefix);
  fuzz::PrintChecked(static_cast<std::int32_t>(Read32(data + 1)), static_cast<std::int32_t>(Read32(data + 5)), text,
                     Read32(data + 9), mode, unit, outline);
  return 0;
}
