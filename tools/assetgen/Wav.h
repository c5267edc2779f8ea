// The push sound: a stone block knocking against the floor, then scraping over it.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

constexpr int WavRate = 22050;

// A WAV file of 16-bit mono PCM samples at WavRate.
std::vector<std::uint8_t> WavFile(const std::vector<std::int16_t>& samples);

// What the push sound is made of. Times are in seconds, frequencies in hertz, levels relative to
// the scrape at full strength unless said otherwise.
struct TPushVoice {
  double Length = 0.36;
  // The loudest sample, in decibels below full scale. The tunes peak about 5.3 dB below full
  // scale, so the sound over their loudest moment still stays under it.
  double PeakDb = -8.5;
  // How much the loudest grains are rounded off (a gentle saturation; near 0 leaves them sharp).
  double Rounding = 0.8;

  // The soft knock as the stone starts to move: a low tone bending down, with a dull tap of grit.
  double KnockFrom = 150, KnockTo = 75;
  double KnockBend = 0.02;     // how fast the pitch falls
  double KnockAttack = 0.003;  // soft: no click
  double KnockDecay = 0.035;
  double KnockLevel = 1.5;
  double TapLevel = 0.6;  // the grit in the knock
  double TapDecay = 0.008;

  // The scrape: noise in a low band, broken into grains as the stone sticks and slips.
  double BandLow = 90, BandHigh = 520;
  double GrainsPerSecond = 90;
  double GrainDecay = 0.007;
  double GrainFloor = 0.3;     // the steady rub under the grains
  double ScrapeStart = 0.012;  // the scrape sets in just after the knock
  double ScrapeAttack = 0.03;
  double ScrapeFade = 0.16;  // fades out over the last this many seconds

  std::uint32_t Seed = 0x57013E5Du;  // the noise is seeded: the same sound on every run
};

// The samples of "Push.Wav".
std::vector<std::int16_t> PushSound(const TPushVoice& voice = {});

}  // namespace assetgen
