// The first pass of the song analysis: the samples cut into short overlapping frames (about
// 100 a second), each reduced to how much new sound starts in it (the spectral flux of its
// log-magnitude spectrum in bands a semitone wide, against the frames just before it), where
// in the spectrum that new sound lies, and how loud the frame is.
//
// The samples are scaled to one overall level first and, for high sample rates, filtered and
// decimated to about 22 kHz, so the figures do not depend on the recording's gain or rate.
// Frames are computed one after another from the caller's samples: apart from the per-frame
// values, the pass holds a few frames' worth of samples and band values.
#pragma once

#include <cstddef>  // frame counts
#include <memory>   // the pass's state
#include <span>     // samples
#include <vector>  // per-frame values

#include "game/songimport/song_analysis.h"  // progress

struct SpectralFrames {
  double rate = 100;    // frames per second
  double offset = 0;    // seconds at frame 0: frame n is at offset + n / rate
  std::vector<float> flux;        // new sound per frame, >= 0
  // The part of `flux` below 200 Hz (bass drum, bass) and from there to 3 kHz (snare, the body
  // of chords and voices); the rest is above (hi-hats, cymbals, the edge of distortion).
  std::vector<float> lowFlux, midFlux;
  std::vector<float> brightness;  // 0..1: where in the spectrum the frame's new sound lies
  std::vector<float> loudness;    // mean square of the frame's samples, before scaling
  // Frames before n where the rise of sound that frame n's flux counts is centred: the time
  // a sound starts, as the flux peaks up to a few frames after it. Kept for the envelope's
  // peaks (the frames onsets and beats sit on); NaN elsewhere and where nothing rises.
  std::vector<float> riseLag;
  double typicalRiseLag = 0;  // the song's usual riseLag, where a frame's own is unknown

  double TimeOf(double frame) const { return offset + frame / rate; }
};

// The pass a few frames at a time, for a caller that spreads it over its own frames (the browser
// page): the frames taken at the end are those of one ComputeSpectralFrames, bit for bit,
// however the pass was cut. Reads the caller's samples, which must outlive it.
class SpectralPass {
public:
  SpectralPass(std::span<const float> mono, int sampleRate);
  ~SpectralPass();
  SpectralPass(const SpectralPass&) = delete;
  SpectralPass& operator=(const SpectralPass&) = delete;

  // Computes up to `frames` more frames (and, after the last, what ends with the song); true
  // when the pass is done.
  bool Advance(std::size_t frames);
  bool Done() const;
  std::size_t FrameCount() const;
  std::size_t FramesDone() const;
  // The frames, once Done (no samples: none); the pass is spent.
  SpectralFrames Take();

private:
  struct State;
  std::unique_ptr<State> s_;
};

// Reports progress as the "onsets" stage, from `from` to `to` of the whole analysis.
SpectralFrames ComputeSpectralFrames(std::span<const float> mono, int sampleRate,
                                     const AnalysisProgress& progress, float from, float to);

// The median rise lag of the envelope's peaks at (within a frame of) the frames `at`: how
// long after the sounds start a tracker that follows the envelope places them.
double MedianRiseLag(const SpectralFrames& frames, std::span<const double> at);
