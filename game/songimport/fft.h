// A real-input FFT of one power-of-two size, of our own: the song analysis needs only
// magnitude spectra of short frames. No kept library of the game has an FFT, and the FFT
// libraries Debian packages are built for the desktop only, not for the browser build, so a
// small radix-2 transform here builds everywhere the game does.
//
// Does: the magnitudes of the size/2+1 bins of `size` real samples (a half-size complex
// transform plus one unpacking pass); the twiddles and bit reversal are computed once. Real
// and imaginary parts are kept in separate plain arrays: fast unoptimised too, and free of the
// library's complex-multiply checks.
// Does not: phases, inverse transforms, other sizes, windowing.
#pragma once

#include <cstddef>  // sizes
#include <span>     // frames
#include <vector>   // tables

class RealFft {
public:
  // `size` is a power of two, at least 4.
  explicit RealFft(std::size_t size);

  std::size_t Size() const { return size_; }
  // The unscaled magnitudes of `in` (Size() samples) into `out` (Size()/2+1 bins).
  void Magnitudes(std::span<const float> in, std::span<float> out);

private:
  std::size_t size_;
  std::vector<float> twRe_, twIm_;          // e^(-2 pi i k / (size/2)), k < size/4
  std::vector<float> unRe_, unIm_;          // e^(-2 pi i k / size), k <= size/2
  std::vector<std::size_t> reversed_;       // bit reversal of the half-size indices
  std::vector<float> re_, im_;
};
