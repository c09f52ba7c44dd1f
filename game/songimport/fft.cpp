/*
 * Finds the magnitude spectrum of a real frame through a complex transform of half its length. The
 * constructor fills the tables; Magnitudes then packs the samples, runs the butterflies in place
 * and separates the even and odd samples' spectra to form each bin. The work arrays are members
 * that every call overwrites, so one object must not run two calls at once.
 */
#include "game/songimport/fft.h"

#include <cmath>      // twiddles
#include <stdexcept>  // bad sizes

RealFft::RealFft(std::size_t size) : size_(size) {
  if (size < 4 || (size & (size - 1)) != 0)
    throw std::invalid_argument("RealFft: the size is not a power of two of at least 4");
  const std::size_t half = size / 2;
  const double pi = std::acos(-1.0);
  const std::size_t quarter = half / 2 > 0 ? half / 2 : 1;
  for (std::size_t k = 0; k < quarter; ++k) {
    twRe_.push_back(float(std::cos(-2.0 * pi * double(k) / double(half))));
    twIm_.push_back(float(std::sin(-2.0 * pi * double(k) / double(half))));
  }
  for (std::size_t k = 0; k <= half; ++k) {
    unRe_.push_back(float(std::cos(-2.0 * pi * double(k) / double(size))));
    unIm_.push_back(float(std::sin(-2.0 * pi * double(k) / double(size))));
  }
  // Size 16 gives half = 8 and 3 bits, so index 1 (001) trades places with 4 (100).
  int bits = 0;
  while ((std::size_t(1) << bits) < half) ++bits;
  reversed_.resize(half);
  for (std::size_t i = 0; i < half; ++i) {
    std::size_t r = 0;
    for (int b = 0; b < bits; ++b)
      if (i & (std::size_t(1) << b)) r |= std::size_t(1) << (bits - 1 - b);
    reversed_[i] = r;
  }
  re_.resize(half);
  im_.resize(half);
}

void RealFft::Magnitudes(std::span<const float> in, std::span<float> out) {
  const std::size_t half = size_ / 2;
  float* re = re_.data();
  float* im = im_.data();
  // Even samples as real parts, odd ones as imaginary parts, in bit-reversed order.
  for (std::size_t i = 0; i < half; ++i) {
    re[reversed_[i]] = in[2 * i];
    im[reversed_[i]] = in[2 * i + 1];
  }
  // Iterative radix-2 butterflies over the half-size complex sequence.
  for (std::size_t len = 2; len <= half; len <<= 1) {
    // The table is made for the longest stage, and shorter ones skip through it: with half = 8 and
    // len = 4 the stride is 2, so k = 0 and 1 read entries 0 and 2.
    const std::size_t stride = half / len;
    const std::size_t h = len / 2;
    for (std::size_t start = 0; start < half; start += len) {
      for (std::size_t k = 0; k < h; ++k) {
        const float wr = twRe_[k * stride], wi = twIm_[k * stride];
        const std::size_t a = start + k, b = a + h;
        const float tr = wr * re[b] - wi * im[b];
        const float ti = wr * im[b] + wi * re[b];
        // Entry b is written first because it needs the old value of entry a.
        re[b] = re[a] - tr;
        im[b] = im[a] - ti;
        re[a] += tr;
        im[a] += ti;
      }
    }
  }
  // Unpack: X[k] = E[k] + e^(-2 pi i k / N) O[k], where E = (Z[k] + conj Z[N/2-k]) / 2 and
  // O = -i (Z[k] - conj Z[N/2-k]) / 2.
  for (std::size_t k = 0; k <= half; ++k) {
    // Z repeats after half entries, so bins 0 and half both wrap to Z[0].
    const std::size_t p = k % half, q = (half - k) % half;
    const float zr = re[p], zi = im[p], cr = re[q], ci = -im[q];
    const float er = 0.5f * (zr + cr), ei = 0.5f * (zi + ci);
    const float dr = zr - cr, di = zi - ci;
    const float orr = 0.5f * di, oi = -0.5f * dr;
    const float xr = er + unRe_[k] * orr - unIm_[k] * oi;
    const float xi = ei + unRe_[k] * oi + unIm_[k] * orr;
    out[k] = std::sqrt(xr * xr + xi * xi);
  }
}
