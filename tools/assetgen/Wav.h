// The push sound: a stone block scraping over the floor and settling with a thud.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

constexpr int WavRate = 22050;

// A WAV file of 16-bit mono PCM samples at WavRate.
std::vector<std::uint8_t> WavFile(const std::vector<std::int16_t>& samples);

// The samples of "Push.Wav": the same every time (the noise is seeded).
std::vector<std::int16_t> PushSound();

}  // namespace assetgen
