#include "game/songimport/song_analysis.h"

#include <algorithm>  // max
#include <cmath>      // levels

#include "game/songimport/analysis_constants.h"
#include "game/songimport/beat_tracker.h"
#include "game/songimport/onset_picking.h"
#include "game/songimport/song_sections.h"
#include "game/songimport/spectral_frames.h"
#include "game/songimport/tempo_estimate.h"

namespace {

// A song quieter than this overall (-60 dB below full scale) is silence, or hiss.
constexpr double kSilentRms = 0.001;
// The tempo's clarity below which the envelope does not repeat enough to call it a beat, over
// the whole song or in most of its stretches (LocalTempo::clarity).
constexpr double kLeastClarity = 0.1;
constexpr double kLeastLocalClarity = 0.3;
constexpr std::size_t kFewestBeats = 8;

}  // namespace

// The steps, in order, and what each leaves for the next.
struct SongAnalyser::State {
  enum class Step { Check, Spectrum, Tempo, Beats, Sections, Done };

  State(std::span<const float> samples, int rate, const AnalysisConstants& c)
      : mono(samples), sampleRate(rate), constants(c) {}

  std::span<const float> mono;
  int sampleRate;
  AnalysisConstants constants;
  Step step = Step::Check;
  SongAnalysis a;
  std::unique_ptr<SpectralPass> pass;
  SpectralFrames frames;
  std::vector<float> high, snare;
  TempoEstimate tempo;

  void Check();
  void Tempo();
  void Beats();
  void Sections();
};

void SongAnalyser::State::Check() {
  step = Step::Done;
  if (sampleRate <= 0 || mono.empty()) {
    a.refusal = "The song has no samples.";
    return;
  }
  a.duration = double(mono.size()) / sampleRate;
  double squares = 0;
  for (float s : mono) squares += double(s) * s;
  if (!(std::sqrt(squares / double(mono.size())) >= kSilentRms)) {
    a.refusal = "The song is silent.";
    return;
  }
  step = Step::Spectrum;
}

void SongAnalyser::State::Tempo() {
  // The high band's envelope, and the snare's: where the mid and high bands rise together, as
  // a noise burst does.
  high.assign(frames.flux.size(), 0.0f);
  snare.assign(frames.flux.size(), 0.0f);
  for (std::size_t i = 0; i < snare.size(); ++i) {
    high[i] = std::max(0.0f, frames.flux[i] - frames.lowFlux[i] - frames.midFlux[i]);
    snare[i] = std::sqrt(frames.midFlux[i] * high[i]);
  }
  tempo = EstimateTempo({frames.flux, frames.lowFlux, snare}, frames.rate, constants.offBeatShare,
                        constants.backbeatLead);
  // A backbeat that alternates from beat to beat of the slower reading (on them or between)
  // strikes every other beat there: that is the beat a player taps, however busy the off-beats.
  if (tempo.slowerPeriodFrames > 0 &&
      std::abs(BackbeatBetweenBeats(high, TrackBeats(frames.flux, tempo.slowerPeriodFrames))) >=
          constants.backbeatBetween) {
    tempo.periodFrames = tempo.slowerPeriodFrames;
    tempo.bpm = frames.rate * 60.0 / tempo.periodFrames;
  }
  step = Step::Beats;
}

void SongAnalyser::State::Beats() {
  step = Step::Done;
  std::vector<double> beatFrames;
  const LocalTempo local = LocalPeriods(frames.flux, frames.rate, tempo.periodFrames);
  const bool steady = tempo.clarity >= kLeastClarity || local.clarity >= kLeastLocalClarity;
  if (tempo.periodFrames > 0 && steady) {
    const std::vector<double>& periods = local.periods;
    beatFrames = TrackBeats(frames.flux, tempo.periodFrames, periods);
    // Beats that follow hi-hats, chords, bass or a riff off the beat have the backbeat between
    // them; where no backbeat tells, the bass drum's and the snare's hits.
    const double backbeat = BackbeatBetweenBeats(high, beatFrames);
    const bool offBeat = backbeat >= constants.backbeatBetween ||
                         (backbeat > -constants.backbeatBetween &&
                          OffBeatHits(frames.lowFlux, snare, beatFrames) >= constants.phaseFlip);
    if (offBeat) beatFrames = TrackOtherPhase(frames.flux, beatFrames, tempo.periodFrames, periods);
  }
  if (beatFrames.size() < kFewestBeats) {
    a.refusal = "The song has no steady beat to follow.";
    return;
  }
  a.tempoBpm = tempo.bpm;
  // The tracker follows the envelope, which peaks a little after the sounds start.
  frames.typicalRiseLag = MedianRiseLag(frames, beatFrames);
  for (double f : beatFrames) {
    const double t = frames.TimeOf(f - frames.typicalRiseLag);
    if (t >= 0 && t <= a.duration) a.beats.push_back(t);
  }
  step = Step::Sections;
}

void SongAnalyser::State::Sections() {
  for (const SongOnset& o : PickOnsets(frames, a.beats, constants.onsetMargin, constants.onsetOffGrid))
    if (o.time >= 0 && o.time <= a.duration) a.onsets.push_back(o);
  a.sections = FindSections(frames, a.onsets, a.beats, a.duration);
  step = Step::Done;
}

SongAnalyser::SongAnalyser(std::span<const float> mono, int sampleRate)
    : SongAnalyser(mono, sampleRate, AnalysisConstants{}) {}

SongAnalyser::SongAnalyser(std::span<const float> mono, int sampleRate, const AnalysisConstants& constants)
    : s_(std::make_unique<State>(mono, sampleRate, constants)) {}

SongAnalyser::~SongAnalyser() = default;

bool SongAnalyser::Advance(std::size_t frameCount) {
  if (!s_) return true;
  State& s = *s_;
  switch (s.step) {
    case State::Step::Check: s.Check(); break;
    case State::Step::Spectrum:
      // The pass's set-up (a look at every sample) is a step of its own.
      if (!s.pass) {
        s.pass = std::make_unique<SpectralPass>(s.mono, s.sampleRate);
        break;
      }
      if (s.pass->Advance(std::max<std::size_t>(1, frameCount))) {
        s.frames = s.pass->Take();
        s.pass.reset();
        s.step = State::Step::Tempo;
      }
      break;
    case State::Step::Tempo: s.Tempo(); break;
    case State::Step::Beats: s.Beats(); break;
    case State::Step::Sections: s.Sections(); break;
    case State::Step::Done: break;
  }
  return Done();
}

bool SongAnalyser::Done() const { return !s_ || s_->step == State::Step::Done; }

const char* SongAnalyser::Stage() const {
  if (!s_) return "sections";
  switch (s_->step) {
    case State::Step::Check:
    case State::Step::Spectrum: return "onsets";
    case State::Step::Tempo: return "tempo";
    case State::Step::Beats: return "beats";
    default: return "sections";
  }
}

float SongAnalyser::Fraction() const {
  if (!s_) return 1.0f;
  switch (s_->step) {
    case State::Step::Check: return 0.0f;
    case State::Step::Spectrum: {
      const std::size_t count = s_->pass ? s_->pass->FrameCount() : 0;
      return count ? 0.8f * float(s_->pass->FramesDone()) / float(count) : 0.0f;
    }
    case State::Step::Tempo: return 0.8f;
    case State::Step::Beats: return 0.85f;
    case State::Step::Sections: return 0.9f;
    case State::Step::Done: return 1.0f;
  }
  return 1.0f;
}

SongAnalysis SongAnalyser::Take() {
  if (!s_) return {};
  SongAnalysis a = std::move(s_->a);
  s_.reset();
  return a;
}

SongAnalysis AnalyseSong(std::span<const float> mono, int sampleRate, const AnalysisProgress& progress) {
  return AnalyseSongWith(mono, sampleRate, AnalysisConstants{}, progress);
}

SongAnalysis AnalyseSongWith(std::span<const float> mono, int sampleRate, const AnalysisConstants& constants,
                             const AnalysisProgress& progress) {
  SongAnalyser analyser(mono, sampleRate, constants);
  // The spectral pass in twentieths, each told as it starts; each later step as it starts.
  const double seconds = sampleRate > 0 ? double(mono.size()) / sampleRate : 0.0;
  const std::size_t twentieth = std::max<std::size_t>(1, std::size_t(seconds * 5.0));
  while (!analyser.Done()) {
    if (progress) progress(analyser.Stage(), analyser.Fraction());
    analyser.Advance(twentieth);
  }
  SongAnalysis a = analyser.Take();
  if (progress && a.refusal.empty()) progress("sections", 1.0f);
  return a;
}
