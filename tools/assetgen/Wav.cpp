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
constexpr double Length = 0.42;  // seconds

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

 private:
  std::uint32_t State;
};

// The low thud of the block setting off: a falling tone with a fast decay.
double Thud(double t, double& phase) {
  double frequency = 48.0 + 95.0 * std::exp(-t / 0.09);
  phase += 2 * Pi * frequency / WavRate;
  double envelope = std::exp(-t / 0.08) * (1 - std::exp(-t / 0.002));
  return envelope * (0.9 * std::sin(phase) + 0.25 * std::sin(2 * phase));
}

// The envelope of the scrape: in over 15 ms, held, out 40 ms before the end.
double ScrapeEnvelope(double t) {
  if (t < 0.015) return t / 0.015;
  if (t < 0.2) return 1.0;
  return std::max(0.0, 1.0 - (t - 0.2) / (Length - 0.24));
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

std::vector<std::int16_t> PushSound() {
  Noise noise(0x70B2E11Eu);
  const int count = static_cast<int>(Length * WavRate);
  std::vector<double> mix(count);
  double phase = 0, fast = 0, slow = 0, grain = 0.6, grainTarget = 0.6;
  for (int i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / WavRate;
    double n = noise.Next();
    // Band-limited noise (the difference of two low-passes) is the grit under the stone.
    fast += 0.35 * (n - fast);
    slow += 0.04 * (n - slow);
    // The grit comes in uneven grains, a new strength every 8 ms, eased toward.
    if (i % (WavRate / 125) == 0) grainTarget = 0.35 + 0.65 * std::abs(noise.Next());
    grain += 0.02 * (grainTarget - grain);
    double scrape = (fast - slow) * grain * ScrapeEnvelope(t) * 1.1;
    double clack = t < 0.008 ? n * std::exp(-t / 0.0015) * 0.7 : 0.0;
    mix[i] = Thud(t, phase) + scrape + clack;
  }
  double peak = 0;
  for (double v : mix) peak = std::max(peak, std::abs(v));
  std::vector<std::int16_t> samples(count);
  for (int i = 0; i < count; ++i) {
    double fade = i > count - 400 ? (count - i) / 400.0 : 1.0;
    samples[i] = static_cast<std::int16_t>(std::lround(mix[i] / peak * 0.85 * 32767 * fade));
  }
  return samples;
}

}  // namespace assetgen
