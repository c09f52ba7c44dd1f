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

SongAnalysis AnalyseSong(std::span<const float> mono, int sampleRate,
                         const AnalysisProgress& progress) {
  return AnalyseSongWith(mono, sampleRate, AnalysisConstants{}, progress);
}

SongAnalysis AnalyseSongWith(std::span<const float> mono, int sampleRate,
                             const AnalysisConstants& constants, const AnalysisProgress& progress) {
  SongAnalysis a;
  if (sampleRate <= 0 || mono.empty()) {
    a.refusal = "The song has no samples.";
    return a;
  }
  a.duration = double(mono.size()) / sampleRate;
  double squares = 0;
  for (float s : mono) squares += double(s) * s;
  if (!(std::sqrt(squares / double(mono.size())) >= kSilentRms)) {
    a.refusal = "The song is silent.";
    return a;
  }

  SpectralFrames frames = ComputeSpectralFrames(mono, sampleRate, progress, 0.0f, 0.8f);
  if (progress) progress("tempo", 0.8f);
  // The high band's envelope, and the snare's: where the mid and high bands rise together, as
  // a noise burst does.
  std::vector<float> high(frames.flux.size()), snare(frames.flux.size());
  for (std::size_t i = 0; i < snare.size(); ++i) {
    high[i] = std::max(0.0f, frames.flux[i] - frames.lowFlux[i] - frames.midFlux[i]);
    snare[i] = std::sqrt(frames.midFlux[i] * high[i]);
  }
  TempoEstimate tempo = EstimateTempo({frames.flux, frames.lowFlux, snare}, frames.rate,
                                      constants.offBeatShare, constants.backbeatLead);
  // A backbeat that alternates from beat to beat of the slower reading (on them or between)
  // strikes every other beat there: that is the beat a player taps, however busy the off-beats.
  if (tempo.slowerPeriodFrames > 0 &&
      std::abs(BackbeatBetweenBeats(high, TrackBeats(frames.flux, tempo.slowerPeriodFrames))) >=
          constants.backbeatBetween) {
    tempo.periodFrames = tempo.slowerPeriodFrames;
    tempo.bpm = frames.rate * 60.0 / tempo.periodFrames;
  }
  if (progress) progress("beats", 0.85f);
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
    return a;
  }
  a.tempoBpm = tempo.bpm;
  // The tracker follows the envelope, which peaks a little after the sounds start.
  frames.typicalRiseLag = MedianRiseLag(frames, beatFrames);
  for (double f : beatFrames) {
    const double t = frames.TimeOf(f - frames.typicalRiseLag);
    if (t >= 0 && t <= a.duration) a.beats.push_back(t);
  }
  if (progress) progress("sections", 0.9f);
  for (const SongOnset& o : PickOnsets(frames, a.beats, constants.onsetMargin, constants.onsetOffGrid))
    if (o.time >= 0 && o.time <= a.duration) a.onsets.push_back(o);
  a.sections = FindSections(frames, a.onsets, a.beats, a.duration);
  if (progress) progress("sections", 1.0f);
  return a;
}
