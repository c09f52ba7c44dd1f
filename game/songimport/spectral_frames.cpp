#include "game/songimport/spectral_frames.h"

#include <algorithm>  // max, min
#include <cmath>      // logs, windows
#include <cstddef>    // sizes
#include <limits>     // no rise
#include <memory>     // the pass's state

#include "game/songimport/decimate.h"
#include "game/songimport/fft.h"
#include "game/songimport/series_stats.h"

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
constexpr double kLowTopHz = 200.0;  // the low band's flux ends here
constexpr double kMidTopHz = 3000.0;  // the mid band's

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

// Where a frame's rise in sound is centred. The flux compares a frame with the one kFluxLag
// back, so its peak comes anywhere from the start of a new sound to half that lag after it:
// early for a sound out of silence (the log scale saturates as soon as the window touches it),
// late for one over other sound. The energies of sounds add, so a band's energy rises by the
// new sound's own windowed energy whatever else plays; for a sound that starts and holds, the
// symmetric window centres that rise on its start. The centre is found over the frames a
// window's length around each frame, from the rises of each band's energy, the bands weighted
// by how much their log values rise there.
class RiseCentres {
public:
  static constexpr int kMostFrames = 16;  // before + after + 1 at most

  RiseCentres(std::size_t bands, int before, int after)
      : before_(std::min(before, kMostFrames / 2)), after_(std::min(after, kMostFrames / 2 - 1)),
        values_(std::size_t(before_ + after_ + 1), std::vector<float>(bands)), energies_(values_) {}

  int After() const { return after_; }

  // Adds frame n's band values and their magnitudes before the log scale (frames come in
  // order from 0).
  void Add(std::size_t n, const std::vector<float>& bandValues, const std::vector<float>& magnitudes) {
    values_[n % values_.size()] = bandValues;
    std::vector<float>& e = energies_[n % values_.size()];
    for (std::size_t b = 0; b < e.size(); ++b) e[b] = magnitudes[b] * magnitudes[b];
    newest_ = n;
  }

  // How many frames before frame m (within after frames of the newest added) its rise is
  // centred; NaN where no band rises about it.
  float LagOf(std::size_t m) const {
    const std::size_t lo = m >= std::size_t(before_) ? m - std::size_t(before_) : 0;
    const std::size_t hi = std::min(newest_, m + std::size_t(after_));
    const std::size_t ring = values_.size();
    const std::vector<float>& first = values_[lo % ring];
    const std::vector<float>& last = values_[hi % ring];
    const std::vector<float>* energies[kMostFrames];
    for (std::size_t k = lo; k <= hi; ++k) energies[k - lo] = &energies_[k % ring];
    double sum = 0, weights = 0;
    for (std::size_t b = 0; b < first.size(); ++b) {
      const float weight = last[b] - first[b];
      if (weight <= 0) continue;
      double at = 0, rises = 0;
      for (std::size_t k = 1; k <= hi - lo; ++k) {
        const double rise = double((*energies[k])[b]) - (*energies[k - 1])[b];
        if (rise > 0) {
          at += rise * (double(k) - 0.5);  // the rise from frame k-1 to frame k
          rises += rise;
        }
      }
      if (rises > 0) {
        sum += weight * at / rises;
        weights += weight;
      }
    }
    if (weights <= 0) return std::numeric_limits<float>::quiet_NaN();
    return float(double(m) - (double(lo) + sum / weights));
  }

private:
  int before_, after_;
  std::vector<std::vector<float>> values_, energies_;  // the last frames, by frame % size
  std::size_t newest_ = 0;
};

// Whether frame m of the envelope rises above the frame before and none after it is higher
// (the frames an onset or a beat can sit on).
bool IsPeak(const std::vector<float>& e, std::size_t m) {
  return e[m] > 0 && (m == 0 || e[m] > e[m - 1]) && (m + 1 == e.size() || e[m] >= e[m + 1]);
}

}  // namespace

// Everything the pass keeps from one frame to the next.
struct SpectralPass::State {
  State(std::span<const float> mono, float gain, int factor) : x(mono, factor, gain) {}

  Decimated x;
  std::size_t hop = 1, size = 4, count = 0, next = 0, nb = 0;
  std::size_t lowBands = 0, midBands = 0;  // bands below each top
  std::unique_ptr<RealFft> fft;
  std::vector<Band> bands;
  std::vector<float> window;
  float magScale = 1, loudnessScale = 1, lastBrightness = 0.5f;
  std::unique_ptr<RiseCentres> centres;
  std::vector<float> samples, buffer, magnitude;  // the frame's samples, windowed, its spectrum
  // The last kFluxLag frames' band values, each max-filtered across neighbouring bands so a
  // note that wavers in pitch does not read as a new one.
  std::vector<std::vector<float>> history;
  std::vector<float> bandValues, bandMagnitudes;
  SpectralFrames frames;

  void Frame(std::size_t n);
};

SpectralPass::SpectralPass(std::span<const float> mono, int sampleRate) {
  if (mono.empty() || sampleRate <= 0) return;

  double sumSquares = 0;
  for (float s : mono) sumSquares += double(s) * s;
  const double rms = std::sqrt(sumSquares / double(mono.size()));
  const float gain = rms > 0 ? float(kTargetRms / rms) : 1.0f;

  const int factor = std::max(1, int(std::floor(sampleRate / kWorkRate + 0.25)));
  s_ = std::make_unique<State>(mono, gain, factor);
  State& s = *s_;
  const double rate = double(sampleRate) / factor;
  s.hop = std::max<std::size_t>(1, std::size_t(std::lround(rate / kFramesPerSecond)));
  while (double(s.size) < kMinWindowSeconds * rate || s.size < s.hop) s.size *= 2;
  const std::size_t size = s.size;

  s.fft = std::make_unique<RealFft>(size);
  const std::size_t bins = size / 2 + 1;
  s.bands = MakeBands(bins, rate / double(size));
  s.nb = s.bands.size();
  s.window.resize(size);
  double windowSum = 0;
  const double pi = std::acos(-1.0);
  for (std::size_t i = 0; i < size; ++i) {
    s.window[i] = float(0.5 - 0.5 * std::cos(2.0 * pi * double(i) / double(size)));
    windowSum += s.window[i];
  }
  s.magScale = float(2.0 / windowSum);  // a full-scale sine reads about 1

  // Frame n is centred on sample n * hop: the signal is read as zeros outside itself.
  s.count = s.x.Size() / s.hop + 1;
  const std::size_t count = s.count;
  SpectralFrames& frames = s.frames;
  frames.rate = rate / double(s.hop);
  frames.offset = 0;
  frames.flux.assign(count, 0.0f);
  frames.lowFlux.assign(count, 0.0f);
  frames.midFlux.assign(count, 0.0f);
  const double binHz = rate / double(size);
  for (const Band& b : s.bands) {
    s.lowBands += double(b.centre) * binHz < kLowTopHz;
    s.midBands += double(b.centre) * binHz < kMidTopHz;
  }
  frames.brightness.assign(count, 0.5f);
  frames.loudness.assign(count, 0.0f);
  frames.riseLag.assign(count, std::numeric_limits<float>::quiet_NaN());

  // A new sound's rise spans a window's length about its start, and the flux peaks up to
  // kFluxLag frames after that start.
  const double halfWindowFrames = 0.5 * double(size) / double(s.hop);
  s.centres = std::make_unique<RiseCentres>(s.nb, int(std::lround(halfWindowFrames + 0.5 * kFluxLag)),
                                            int(std::lround(halfWindowFrames)));

  s.samples.resize(size);
  s.buffer.resize(size);
  s.magnitude.resize(bins);
  s.history.assign(kFluxLag, std::vector<float>(s.nb, 0.0f));
  s.bandValues.resize(s.nb);
  s.bandMagnitudes.resize(s.nb);
  s.loudnessScale = gain > 0 ? 1.0f / (gain * gain) : 1.0f;
}

SpectralPass::~SpectralPass() = default;

std::size_t SpectralPass::FrameCount() const { return s_ ? s_->count : 0; }
std::size_t SpectralPass::FramesDone() const { return s_ ? s_->next : 0; }

bool SpectralPass::Advance(std::size_t frames) {
  if (Done()) return true;
  State& s = *s_;
  const std::size_t end = s.count - s.next > frames ? s.next + frames : s.count;
  for (; s.next < end; ++s.next) s.Frame(s.next);
  if (s.next < s.count) return false;
  // The last frames, whose neighbourhoods end with the song.
  const std::size_t after = std::size_t(s.centres->After());
  for (std::size_t m = s.count > after ? s.count - after : 0; m < s.count; ++m)
    if (IsPeak(s.frames.flux, m)) s.frames.riseLag[m] = s.centres->LagOf(m);
  return true;
}

bool SpectralPass::Done() const { return !s_ || s_->next >= s_->count; }

SpectralFrames SpectralPass::Take() {
  if (!s_) return {};
  SpectralFrames frames = std::move(s_->frames);
  s_.reset();
  return frames;
}

void SpectralPass::State::Frame(std::size_t n) {
  // Frames overlap: keep what the last frame read and read only the new samples.
  const std::ptrdiff_t start = std::ptrdiff_t(n * hop) - std::ptrdiff_t(size / 2);
  const std::size_t fresh = n == 0 ? size : hop;
  std::copy(samples.begin() + std::ptrdiff_t(fresh), samples.end(), samples.begin());
  x.Read(start + std::ptrdiff_t(size - fresh), std::span<float>(samples).subspan(size - fresh));
  double energy = 0;
  for (std::size_t i = 0; i < size; ++i) {
    energy += double(samples[i]) * samples[i];
    buffer[i] = samples[i] * window[i];
  }
  frames.loudness[n] = float(energy / double(size)) * loudnessScale;
  fft->Magnitudes(buffer, magnitude);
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
    bandMagnitudes[b] = kLogScale * (weights > 0 ? sum / weights : 0.0f);
    bandValues[b] = std::log1p(bandMagnitudes[b]);
  }

  std::vector<float>& reference = history[n % kFluxLag];  // the frame kFluxLag back
  float flux = 0, weighted = 0, low = 0, mid = 0;
  for (std::size_t b = 0; b < nb; ++b) {
    const float rise = bandValues[b] - reference[b];
    if (rise > 0) {
      flux += rise;
      weighted += rise * float(b);
      if (b < lowBands) low += rise;
      else if (b < midBands) mid += rise;
    }
  }
  frames.flux[n] = flux;
  frames.lowFlux[n] = low;
  frames.midFlux[n] = mid;
  if (flux > 1e-3f && nb > 1) lastBrightness = weighted / flux / float(nb - 1);
  frames.brightness[n] = lastBrightness;
  for (std::size_t b = 0; b < nb; ++b) {
    float m = bandValues[b];
    if (b > 0) m = std::max(m, bandValues[b - 1]);
    if (b + 1 < nb) m = std::max(m, bandValues[b + 1]);
    reference[b] = m;
  }

  centres->Add(n, bandValues, bandMagnitudes);
  const std::size_t after = std::size_t(centres->After());
  if (n >= after && IsPeak(frames.flux, n - after)) frames.riseLag[n - after] = centres->LagOf(n - after);
}

SpectralFrames ComputeSpectralFrames(std::span<const float> mono, int sampleRate,
                                     const AnalysisProgress& progress, float from, float to) {
  SpectralPass pass(mono, sampleRate);
  const std::size_t count = pass.FrameCount();
  const std::size_t progressStep = std::max<std::size_t>(1, count / 20);
  while (!pass.Done()) {
    if (progress) progress("onsets", from + (to - from) * float(pass.FramesDone()) / float(count));
    pass.Advance(progressStep);
  }
  return pass.Take();
}

double MedianRiseLag(const SpectralFrames& frames, std::span<const double> at) {
  const std::vector<float>& e = frames.flux;
  std::vector<float> lags;
  for (double f : at) {
    if (!(f >= 0) || f >= double(e.size())) continue;
    // The highest frame within one of f: the envelope's peak that f sits on.
    std::size_t best = std::size_t(std::lround(f));
    if (best >= e.size()) best = e.size() - 1;
    const std::size_t first = best > 0 ? best - 1 : 0, last = std::min(e.size() - 1, best + 1);
    for (std::size_t i = first; i <= last; ++i)
      if (e[i] > e[best]) best = i;
    if (!std::isnan(frames.riseLag[best])) lags.push_back(frames.riseLag[best]);
  }
  return lags.empty() ? 0.0 : Quantile(lags, 0.5);
}
