// The song analysis' constants that were chosen by looking at scores on charted recordings
// (bench/beat_quality, scripts/beat-quality), gathered so the bench can score each recording
// with constants chosen on the others. Every other constant of the analysis is set by what it
// measures (frame rates, window lengths, tolerances) and lives beside its code.
//
// What was chosen on what: onsetMargin and onsetOffGrid by hand on the four charted
// recordings that scripts/beat-quality scores (armygeddon, chaos_god, internal_degeneration,
// mutilated_mime) and our three songs. offBeatShare lies between the readings of the charted
// recordings and of our songs, which must double, and that of the stress set's half-time feel
// (tools/content/stress_set.h), which must not; phaseFlip on the stress set's skank beat. So
// the stress set's "level" and "off-beat" kinds helped choose two constants; its other kinds
// chose nothing. bench/beat_quality scores each charted recording with offBeatShare and the
// onset constants that score best on the other three, from a small grid about these defaults.
#pragma once

#include <span>  // samples

#include "game/songimport/song_analysis.h"

struct AnalysisConstants {
  // The beat is taken twice as fast when the snare strikes half-way between the beats (the
  // bass drum's) at least this strongly against on them: a bass drum and a snare that
  // alternate are each a beat. The charted recordings read 0.82-0.94 at half their tempo, our
  // "Neon Nights" 0.66; the stress set's half-time feel 0.49 at its own.
  double offBeatShare = 0.6;
  // The beats move to the other phase when the share of the bass drum's and the snare's
  // strongest hits that lie half-way between them (weighted 0.6 and 0.4) reaches this.
  // Chosen on the stress set's skank beat (0.56 on its snare, the wrong phase), with the
  // charted recordings (at most 0.40 on their beats) and our songs (at most 0.32) kept below
  // it. The off-beat skank, whose bass on the off-beats outweighs its light bass drum, reads
  // 0.42 on its wrong phase and stays there.
  double phaseFlip = 0.5;
  // Onsets rise above the envelope's local average by this many of its median values ...
  float onsetMargin = 0.8f;
  // ... times this between the beats' sixteenths (and 0.6 times near them).
  float onsetOffGrid = 1.5f;
};

// AnalyseSong with other constants (the bench's leave-one-out scores).
SongAnalysis AnalyseSongWith(std::span<const float> mono, int sampleRate,
                             const AnalysisConstants& constants,
                             const AnalysisProgress& progress = {});
