#include "engine/core/random.h"

#include <atomic>  // instance counter for clock seeds
#include <chrono>  // clock seed

namespace engine {
namespace {

uint32_t ClockSeed() {
  static std::atomic<uint32_t> instances{0};
  const auto ticks = static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
  std::seed_seq seq{static_cast<uint32_t>(ticks), static_cast<uint32_t>(ticks >> 32), instances.fetch_add(1)};
  uint32_t seed = 0;
  seq.generate(&seed, &seed + 1);
  return seed;
}

}  // namespace

Random::Random() : engine_(ClockSeed()) {}

Random::Random(uint32_t seed) : engine_(seed) {}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // 64-bit bounds: max - 1 and the span never overflow, even for the full int range.
  std::uniform_int_distribution<int64_t> pick(minInclusive, static_cast<int64_t>(maxExclusive) - 1);
  return static_cast<int>(pick(engine_));
}

float Random::Value01() {
  // The top 24 bits of one draw, scaled: exactly representable, never 1.
  return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace engine
