// The byte walk shared by both conversion directions (private to the conversion unit).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ws2jh {

/// A copy of text with convert(lead, trail) applied in place to every pair that starts with a
/// byte of 0x80 or above. Such a byte always takes the next one with it; a lone one at the end
/// has only the terminating zero as partner, which no conversion accepts, so it stays as it is.
template <class PairConversion>
std::string ConvertPairs(std::string_view text, PairConversion convert) {
    std::string result(text);
    for (std::size_t i = 0; i < result.size();) {
        if (std::uint8_t(result[i]) < 0x80) {
            ++i;
            continue;
        }
        if (i + 1 < result.size()) {
            auto lead = std::uint8_t(result[i]);
            auto trail = std::uint8_t(result[i + 1]);
            convert(lead, trail);
            result[i] = char(lead);
            result[i + 1] = char(trail);
        }
        i += 2;
    }
    return result;
}

} // namespace ws2jh
