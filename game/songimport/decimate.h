// The song's samples at the analysis's working rate: scaled by a gain and, for high sample
// rates, low-passed and decimated by a whole factor. Samples are computed when asked for, from
// the caller's samples, so the analysis never holds a second copy of the whole song.
// Does not: resample by fractions, or filter at the input rate.
#pragma once

#include <cstddef>  // positions
#include <span>     // input samples
#include <vector>   // filter taps

class Decimated {
public:
  // `factor` 1 keeps the rate (only the gain is applied).
  Decimated(std::span<const float> in, int factor, float gain);

  std::size_t Size() const { return in_.size() / std::size_t(factor_); }
  // Output samples first, first + 1, ... into `out` (input sample o * factor, filtered for
  // output sample o); 0 outside the song.
  void Read(std::ptrdiff_t first, std::span<float> out) const;

private:
  float At(std::ptrdiff_t o) const;

  std::span<const float> in_;
  int factor_;
  int half_ = 0;             // taps either side of the centre
  std::vector<float> taps_;  // gain included
  float gain_;
};
