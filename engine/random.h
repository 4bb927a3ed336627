// random.h: the platform's random source; tests seed it for repeatable runs.
#pragma once
#include <cstdint>
#include <random>

namespace glyph {

class Random {
 public:
  static void Seed(uint64_t seed) { Engine().seed(seed); }
  // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Engine());
  }
  // Uniform float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(Engine());
  }
  static float Value() { return Range(0.0f, 1.0f); }
  static std::mt19937_64& Engine() {
    static std::mt19937_64 engine{0x61797068u};
    return engine;
  }
};

}  // namespace glyph
