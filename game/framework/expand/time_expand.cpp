#include "game/framework/expand/time_expand.h"

#include <cmath>    // std::fmod, std::isnan
#include <cstdint>  // int32_t, int64_t, uint32_t

namespace Expand {
namespace {

// Truncation toward zero. NaN gives 0 and values beyond the int range saturate, where a
// plain cast would be undefined.
int32_t TruncateToInt(float value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0f) return INT32_MAX;
  if (value < -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// minutes * 60 with 32-bit wrap-around instead of undefined overflow (only durations past
// about 68 years get there).
int32_t TimesSixty(int32_t minutes) {
  return static_cast<int32_t>(static_cast<uint32_t>(minutes) * 60u);
}

// At least two digits; a negative part is '-' then the digits of its magnitude.
std::string Part(int32_t value) {
  const bool negative = value < 0;
  std::string digits = std::to_string(negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value));
  if (digits.size() < 2) digits.insert(0, 1, '0');
  return negative ? "-" + digits : digits;
}

}  // namespace

std::string TimeExpand::FloatToTime(float time) {
  // Every step is stored in a volatile float so no intermediate keeps extra precision or gets
  // fused: the parts must come out exactly as 32-bit float arithmetic gives them.
  volatile float t = time;
  volatile float inMinutes = t / 60.0f;
  const int32_t minutes = TruncateToInt(inMinutes);
  volatile float remainder = std::fmod(static_cast<float>(t), 60.0f);  // keeps the sign of time
  const int32_t seconds = TruncateToInt(remainder);
  volatile float minuteSeconds = static_cast<float>(TimesSixty(minutes));
  volatile float afterMinutes = t - minuteSeconds;
  volatile float afterSeconds = afterMinutes - static_cast<float>(seconds);
  volatile float scaled = afterSeconds * 100.0f;
  const int32_t hundredths = TruncateToInt(scaled);
  return Part(minutes) + ":" + Part(seconds) + ":" + Part(hundredths);
}

}  // namespace Expand
