// Small statistics over the analysis's per-frame and per-step series.
#pragma once

#include <cstddef>  // sizes
#include <vector>   // series

// The value below which `fraction` (0..1) of `values` lie; 0 for no values.
float Quantile(std::vector<float> values, double fraction);
// The mean of each value's neighbourhood of `half` values either side (fewer at the ends).
std::vector<float> MovingAverage(const std::vector<float>& values, std::size_t half);
