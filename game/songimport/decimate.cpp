/*
 * Computes scaled, optionally decimated samples on demand. The constructor builds one symmetric
 * filter, and At centres it on input sample o * factor_. The input is only a span, so the caller's
 * samples must outlive the object.
 */
#include "game/songimport/decimate.h"

#include <cmath>  // sinc, window

Decimated::Decimated(std::span<const float> in, int factor, float gain)
    : in_(in), factor_(factor < 1 ? 1 : factor), gain_(gain) {
  if (factor_ == 1) return;
  // A Hann-windowed sinc low-pass just below the new Nyquist frequency.
  half_ = 6 * factor_;
  // For factor 2 this is 0.225, a little under the output's Nyquist limit of 0.25, with 12 taps
  // either side.
  const double cutoff = 0.45 / factor_;  // of the input rate
  const double pi = std::acos(-1.0);
  taps_.resize(std::size_t(2 * half_ + 1));
  double sum = 0;
  for (int i = -half_; i <= half_; ++i) {
    const double x = 2.0 * pi * cutoff * i;
    const double sinc = i == 0 ? 1.0 : std::sin(x) / x;
    const double window = 0.5 + 0.5 * std::cos(pi * i / (half_ + 1));
    taps_[std::size_t(i + half_)] = float(sinc * window);
    sum += sinc * window;
  }
  // Dividing by the sum makes the taps add up to the gain, so a steady input keeps its level.
  for (float& t : taps_) t = float(t * gain / sum);
}

float Decimated::At(std::ptrdiff_t o) const {
  if (o < 0 || o >= std::ptrdiff_t(Size())) return 0.0f;
  const std::ptrdiff_t centre = o * factor_;
  if (factor_ == 1) return gain_ * in_[std::size_t(centre)];
  const std::ptrdiff_t size = std::ptrdiff_t(in_.size());
  float acc = 0;
  // Where the whole filter fits, the bounds test per tap is skipped; near the ends, samples
  // outside the song count as zero.
  if (centre - half_ >= 0 && centre + half_ < size) {
    const float* p = in_.data() + centre - half_;
    for (std::size_t k = 0; k < taps_.size(); ++k) acc += taps_[k] * p[k];
  } else {
    for (int k = -half_; k <= half_; ++k) {
      const std::ptrdiff_t i = centre + k;
      if (i >= 0 && i < size) acc += taps_[std::size_t(k + half_)] * in_[std::size_t(i)];
    }
  }
  return acc;
}

void Decimated::Read(std::ptrdiff_t first, std::span<float> out) const {
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = At(first + std::ptrdiff_t(i));
}
