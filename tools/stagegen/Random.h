// A small seeded random generator whose sequence is the same on every platform and compiler.
#pragma once

#include <cstdint>

namespace stagegen {

class TRandom {
 public:
  explicit TRandom(std::uint64_t seed) : State(seed) {}

  // The next 64 random bits (splitmix64).
  std::uint64_t Next() {
    std::uint64_t z = (State += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // An integer in [low, high].
  int Between(int low, int high) { return low + static_cast<int>(Next() % static_cast<std::uint64_t>(high - low + 1)); }
  // True with the chance percent / 100.
  bool Chance(int percent) { return Between(0, 99) < percent; }

 private:
  std::uint64_t State;
};

}  // namespace stagegen
