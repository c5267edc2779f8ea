// The push sound and the WAV writer.
//
// The WAV file written (little-endian): "RIFF", size - 8, "WAVE"; "fmt ", 16, format 1 (PCM),
// 1 channel, the sample rate, bytes per second, block align 2, 16 bits; "data", data size, then
// the signed 16-bit samples.
#include "Wav.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

constexpr double Pi = 3.14159265358979323846;

void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
void Put(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// A small seeded generator, so that the sound is the same on every run.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : State(seed) {}
  // A value in -1..1.
  double Next() {
    State = State * 1664525u + 1013904223u;
    return static_cast<double>(State >> 8) / 8388608.0 - 1.0;
  }
  // A value in 0..1.
  double Unit() { return (Next() + 1) / 2; }

 private:
  std::uint32_t State;
};

// The weight of a one-pole low-pass with its corner at `hertz`.
double PoleWeight(double hertz) { return 1 - std::exp(-2 * Pi * hertz / WavRate); }

// Noise limited to a band: a high-pass at the low corner, two low-passes at the high corner.
class BandNoise {
 public:
  BandNoise(double low, double high) : LowWeight(PoleWeight(low)), HighWeight(PoleWeight(high)) {}
  double Next(double white) {
    Floor += LowWeight * (white - Floor);
    First += HighWeight * ((white - Floor) - First);
    Second += HighWeight * (First - Second);
    return Second;
  }

 private:
  double LowWeight, HighWeight;
  double Floor = 0, First = 0, Second = 0;
};

// The knock: a low tone whose pitch bends down, softly in and quickly out.
class Knock {
 public:
  explicit Knock(const TPushVoice& v) : Voice(v) {}
  double At(double t) {
    const TPushVoice& v = Voice;
    double pitch = v.KnockTo + (v.KnockFrom - v.KnockTo) * std::exp(-t / v.KnockBend);
    Phase += 2 * Pi * pitch / WavRate;
    double envelope = (1 - std::exp(-t / v.KnockAttack)) * std::exp(-t / v.KnockDecay);
    return v.KnockLevel * envelope * (std::sin(Phase) + 0.3 * std::sin(2 * Phase));
  }

 private:
  const TPushVoice& Voice;
  double Phase = 0;
};

// Stick and slip: grains of the scrape start at random moments, each with its own strength, and
// die away quickly; a steady rub stays under them.
class Grains {
 public:
  Grains(const TPushVoice& v, Noise& noise) : Voice(v), Random(noise) {}
  double Next() {
    if (Random.Unit() < Voice.GrainsPerSecond / WavRate) Level += 0.4 + 0.6 * Random.Unit();
    Level *= std::exp(-1.0 / (Voice.GrainDecay * WavRate));
    return Voice.GrainFloor + Level;
  }

 private:
  const TPushVoice& Voice;
  Noise& Random;
  double Level = 0;
};

// The scrape's envelope: in after the knock, on, then out with a cosine fade.
double ScrapeEnvelope(const TPushVoice& v, double t) {
  if (t < v.ScrapeStart) return 0;
  double in = std::min(1.0, (t - v.ScrapeStart) / v.ScrapeAttack);
  double fadeFrom = v.Length - v.ScrapeFade;
  double out = t < fadeFrom ? 1.0 : 0.5 + 0.5 * std::cos(Pi * std::min(1.0, (t - fadeFrom) / v.ScrapeFade));
  return in * out;
}

}  // namespace

std::vector<std::uint8_t> WavFile(const std::vector<std::int16_t>& samples) {
  std::vector<std::uint8_t> out;
  auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
  Put(out, "RIFF");
  Put(out, 36 + dataSize, 4);
  Put(out, "WAVE");
  Put(out, "fmt ");
  Put(out, 16, 4);
  Put(out, 1, 2);
  Put(out, 1, 2);
  Put(out, WavRate, 4);
  Put(out, WavRate * 2, 4);
  Put(out, 2, 2);
  Put(out, 16, 2);
  Put(out, "data");
  Put(out, dataSize, 4);
  for (std::int16_t s : samples) Put(out, static_cast<std::uint16_t>(s), 2);
  return out;
}

std::vector<std::int16_t> PushSound(const TPushVoice& voice) {
  Noise noise(voice.Seed);
  const int count = static_cast<int>(voice.Length * WavRate);
  BandNoise scrapeBand(voice.BandLow, voice.BandHigh), tapBand(voice.BandLow, 2 * voice.BandHigh);
  Knock knock(voice);
  Grains grains(voice, noise);
  std::vector<double> mix(count);
  for (int i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / WavRate;
    double white = noise.Next();
    double soft = 1 - std::exp(-t / voice.KnockAttack);
    double tap = voice.TapLevel * tapBand.Next(white) * soft * std::exp(-t / voice.TapDecay) * 4;
    double scrape = scrapeBand.Next(white) * grains.Next() * ScrapeEnvelope(voice, t) * 4;
    mix[i] = knock.At(t) + tap + scrape;
  }
  double peak = 0;
  for (double v : mix) peak = std::max(peak, std::abs(v));
  // Round off the sharpest grains, then bring the loudest sample to the wanted peak.
  const double drive = voice.Rounding, full = std::pow(10.0, voice.PeakDb / 20) * 32767;
  std::vector<std::int16_t> samples(count);
  for (int i = 0; i < count; ++i)
    samples[i] = static_cast<std::int16_t>(std::lround(std::tanh(drive * mix[i] / peak) / std::tanh(drive) * full));
  return samples;
}

}  // namespace assetgen
