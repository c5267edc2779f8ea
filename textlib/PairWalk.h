// The byte walk of both conversion directions and of the renderer (private to the text library).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ws2jh {

/// Applies convert(lead, trail) in place to every pair of text that starts with a byte of 0x80
/// or above. Such a byte always takes the next one with it; a lone one at the end has only the
/// terminating zero as partner, which no conversion accepts, so it stays as it is.
template <class PairConversion>
void ConvertPairsInPlace(std::string& text, PairConversion convert) {
  for (std::size_t i = 0; i < text.size();) {
    if (std::uint8_t(text[i]) < 0x80) {
      ++i;
      continue;
    }
    if (i + 1 < text.size()) {
      auto lead = std::uint8_t(text[i]);
      auto trail = std::uint8_t(text[i + 1]);
      convert(lead, trail);
      text[i] = char(lead);
      text[i + 1] = char(trail);
    }
    i += 2;
  }
}

/// A converted copy of text (see ConvertPairsInPlace); the length stays the same.
template <class PairConversion>
std::string ConvertPairs(std::string_view text, PairConversion convert) {
  std::string result(text);
  ConvertPairsInPlace(result, convert);
  return result;
}

}  // namespace ws2jh
