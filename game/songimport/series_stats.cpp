/*
 * Gives a series' quantiles and centred moving averages without changing the caller's values.
 */
#include "game/songimport/series_stats.h"

#include <algorithm>  // nth_element, min

float Quantile(std::vector<float> values, double fraction) {
  if (values.empty()) return 0;
  // Five values with fraction 0.5 give index 2; fraction 1 would give 5 and is held at 4.
  const std::size_t k =
      std::min(values.size() - 1, std::size_t(std::max(0.0, fraction) * double(values.size())));
  std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(k), values.end());
  return values[k];
}

std::vector<float> MovingAverage(const std::vector<float>& values, std::size_t half) {
  const std::size_t n = values.size();
  // Running totals make each mean one subtraction, whatever the width of the neighbourhood.
  std::vector<double> prefix(n + 1, 0.0);
  for (std::size_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + values[i];
  std::vector<float> out(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t a = i > half ? i - half : 0, b = std::min(n, i + half + 1);
    out[i] = float((prefix[b] - prefix[a]) / double(b - a));
  }
  return out;
}
