// The song's tempo, from the periodicity of its onset envelope: the envelope's autocorrelation
// is read at each candidate beat period and its first multiples (a comb, so a period that also
// lines up with the bar wins over one that lines up only once), weighted towards moderate tempi
// so the beat is counted as a listener taps it rather than in halves or doubles.
#pragma once

#include <span>    // envelope
#include <vector>  // local periods

struct TempoEstimate {
  double bpm = 0;
  double periodFrames = 0;  // the beat period in envelope frames
  // How strongly the envelope repeats at that period: the comb's mean autocorrelation over the
  // envelope's energy, about 0 for noise and 0.2 and more for music with a steady beat.
  double clarity = 0;
};

TempoEstimate EstimateTempo(std::span<const float> envelope, double framesPerSecond);

// The beat period about each envelope frame, for songs whose tempo changes: the best comb of
// the few seconds around it within a third of the song's `periodFrames` (so it never jumps an
// octave), smoothed over neighbouring stretches; the song's period where the stretch has no
// clear beat.
std::vector<double> LocalPeriods(std::span<const float> envelope, double framesPerSecond,
                                 double periodFrames);
