// Random: a uniform pseudo-random generator for gameplay choices (which item, which lane).
//
// Does: draw integers from a half-open range and floats from [0, 1); seed from the clock by
// default, or from a fixed seed so tests repeat.
// Does not: give cryptographic randomness, share state between instances, or lock; one
// instance belongs to one thread.
#pragma once

#include <cstdint>  // uint32_t seed
#include <random>   // std::mt19937

namespace engine {

class Random {
public:
  // Seeded from the high-resolution clock, mixed with a per-instance counter so that two
  // generators made in the same clock tick still differ.
  Random();
  explicit Random(uint32_t seed);

  // Uniform in [minInclusive, maxExclusive); an empty range (max <= min) gives minInclusive.
  int Range(int minInclusive, int maxExclusive);
  // Uniform in [0, 1), in steps of 2^-24 so every result is exact in a float.
  float Value01();

private:
  std::mt19937 engine_;
};

}  // namespace engine
