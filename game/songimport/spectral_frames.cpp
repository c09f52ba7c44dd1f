#include "game/songimport/spectral_frames.h"

#include <algorithm>  // max
#include <cmath>      // logs, windows
#include <cstddef>    // sizes

#include "game/songimport/fft.h"

namespace {

constexpr double kFramesPerSecond = 100.0;
constexpr double kWorkRate = 22050.0;        // decimate down to about this rate
constexpr double kMinWindowSeconds = 0.040;  // frames cover at least this long
constexpr double kLowestBandHz = 30.0;
constexpr double kHighestBandHz = 16000.0;
constexpr double kBandsPerOctave = 12.0;
constexpr float kTargetRms = 0.1f;  // the level every song is scaled to
constexpr float kLogScale = 300.0f;  // log(1 + kLogScale * magnitude) per band
constexpr int kFluxLag = 3;         // frames back the flux compares against

// Decimates by `factor` after a Hann-windowed sinc low-pass, computing only the kept samples.
std::vector<float> Decimate(std::span<const float> in, int factor, float gain) {
  std::vector<float> out;
  if (factor <= 1) {
    out.assign(in.begin(), in.end());
    for (float& s : out) s *= gain;
    return out;
  }
  const int half = 6 * factor;
  const double cutoff = 0.45 / factor;  // of the input rate
  const double pi = std::acos(-1.0);
  std::vector<float> taps(std::size_t(2 * half + 1));
  double sum = 0;
  for (int i = -half; i <= half; ++i) {
    const double x = 2.0 * pi * cutoff * i;
    const double sinc = i == 0 ? 1.0 : std::sin(x) / x;
    const double window = 0.5 + 0.5 * std::cos(pi * i / (half + 1));
    taps[std::size_t(i + half)] = float(sinc * window);
    sum += sinc * window;
  }
  for (float& t : taps) t = float(t * gain / sum);
  const std::size_t n = in.size() / std::size_t(factor);
  out.resize(n);
  const std::ptrdiff_t size = std::ptrdiff_t(in.size());
  for (std::size_t o = 0; o < n; ++o) {
    const std::ptrdiff_t centre = std::ptrdiff_t(o) * factor;
    float acc = 0;
    if (centre - half >= 0 && centre + half < size) {
      const float* p = in.data() + centre - half;
      for (std::size_t k = 0; k < taps.size(); ++k) acc += taps[k] * p[k];
    } else {
      for (int k = -half; k <= half; ++k) {
        const std::ptrdiff_t i = centre + k;
        if (i >= 0 && i < size) acc += taps[std::size_t(k + half)] * in[std::size_t(i)];
      }
    }
    out[o] = acc;
  }
  return out;
}

// Triangular bands a semitone apart over the FFT bins; bands too narrow to tell apart at this
// resolution merge, so each band has a centre bin of its own.
struct Band {
  std::size_t first, centre, last;
};

std::vector<Band> MakeBands(std::size_t bins, double binHz) {
  std::vector<std::size_t> centres;
  const double top = std::min(kHighestBandHz, binHz * double(bins - 1));
  for (double f = kLowestBandHz; f <= top; f *= std::pow(2.0, 1.0 / kBandsPerOctave)) {
    const std::size_t c = std::size_t(std::lround(f / binHz));
    if (c >= 1 && c < bins - 1 && (centres.empty() || c > centres.back())) centres.push_back(c);
  }
  std::vector<Band> bands;
  for (std::size_t i = 0; i < centres.size(); ++i) {
    const std::size_t first = i == 0 ? centres[i] - 1 : centres[i - 1];
    const std::size_t last = i + 1 < centres.size() ? centres[i + 1] : centres[i] + 1;
    bands.push_back({first, centres[i], last});
  }
  return bands;
}

}  // namespace

SpectralFrames ComputeSpectralFrames(std::span<const float> mono, int sampleRate,
                                     const AnalysisProgress& progress, float from, float to) {
  SpectralFrames frames;
  if (mono.empty() || sampleRate <= 0) return frames;

  double sumSquares = 0;
  for (float s : mono) sumSquares += double(s) * s;
  const double rms = std::sqrt(sumSquares / double(mono.size()));
  const float gain = rms > 0 ? float(kTargetRms / rms) : 1.0f;

  const int factor = std::max(1, int(std::floor(sampleRate / kWorkRate + 0.25)));
  const std::vector<float> x = Decimate(mono, factor, gain);
  const double rate = double(sampleRate) / factor;
  const std::size_t hop = std::max<std::size_t>(1, std::size_t(std::lround(rate / kFramesPerSecond)));
  std::size_t size = 4;
  while (double(size) < kMinWindowSeconds * rate) size *= 2;

  RealFft fft(size);
  const std::size_t bins = size / 2 + 1;
  const std::vector<Band> bands = MakeBands(bins, rate / double(size));
  const std::size_t nb = bands.size();
  std::vector<float> window(size);
  double windowSum = 0;
  const double pi = std::acos(-1.0);
  for (std::size_t i = 0; i < size; ++i) {
    window[i] = float(0.5 - 0.5 * std::cos(2.0 * pi * double(i) / double(size)));
    windowSum += window[i];
  }
  const float magScale = float(2.0 / windowSum);  // a full-scale sine reads about 1

  // Frame n is centred on sample n * hop: the signal is read as zeros outside itself.
  const std::size_t count = x.size() / hop + 1;
  frames.rate = rate / double(hop);
  frames.offset = 0;
  frames.flux.assign(count, 0.0f);
  frames.brightness.assign(count, 0.5f);
  frames.loudness.assign(count, 0.0f);

  std::vector<float> buffer(size);
  std::vector<float> magnitude(bins);
  // The last kFluxLag frames' band values, each max-filtered across neighbouring bands so a
  // note that wavers in pitch does not read as a new one.
  std::vector<std::vector<float>> history(kFluxLag, std::vector<float>(nb, 0.0f));
  std::vector<float> bandValues(nb);
  float lastBrightness = 0.5f;
  const std::size_t progressStep = std::max<std::size_t>(1, count / 20);
  const float loudnessScale = gain > 0 ? 1.0f / (gain * gain) : 1.0f;

  for (std::size_t n = 0; n < count; ++n) {
    const std::ptrdiff_t start = std::ptrdiff_t(n * hop) - std::ptrdiff_t(size / 2);
    double energy = 0;
    for (std::size_t i = 0; i < size; ++i) {
      const std::ptrdiff_t j = start + std::ptrdiff_t(i);
      const float s = j >= 0 && j < std::ptrdiff_t(x.size()) ? x[std::size_t(j)] : 0.0f;
      energy += double(s) * s;
      buffer[i] = s * window[i];
    }
    frames.loudness[n] = float(energy / double(size)) * loudnessScale;
    fft.Magnitudes(buffer, magnitude);
    for (float& m : magnitude) m *= magScale;

    for (std::size_t b = 0; b < nb; ++b) {
      const Band& band = bands[b];
      float sum = 0, weights = 0;
      for (std::size_t k = band.first; k <= band.last; ++k) {
        float w;
        if (k <= band.centre)
          w = band.centre == band.first ? 1.0f
                                        : float(k - band.first) / float(band.centre - band.first);
        else
          w = float(band.last - k) / float(band.last - band.centre);
        sum += w * magnitude[k];
        weights += w;
      }
      bandValues[b] = std::log1p(kLogScale * (weights > 0 ? sum / weights : 0.0f));
    }

    std::vector<float>& reference = history[n % kFluxLag];  // the frame kFluxLag back
    float flux = 0, weighted = 0;
    for (std::size_t b = 0; b < nb; ++b) {
      const float rise = bandValues[b] - reference[b];
      if (rise > 0) {
        flux += rise;
        weighted += rise * float(b);
      }
    }
    frames.flux[n] = flux;
    if (flux > 1e-3f && nb > 1) lastBrightness = weighted / flux / float(nb - 1);
    frames.brightness[n] = lastBrightness;
    for (std::size_t b = 0; b < nb; ++b) {
      float m = bandValues[b];
      if (b > 0) m = std::max(m, bandValues[b - 1]);
      if (b + 1 < nb) m = std::max(m, bandValues[b + 1]);
      reference[b] = m;
    }
    if (progress && n % progressStep == 0)
      progress("onsets", from + (to - from) * float(n) / float(count));
  }
  return frames;
}
