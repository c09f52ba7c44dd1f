// The song analysis' constants that were chosen by looking at scores on charted recordings
// (bench/beat_quality, scripts/beat-quality), gathered so the bench can score each recording
// with constants chosen on the others. Every other constant of the analysis is set by what it
// measures (frame rates, window lengths, tolerances) and lives beside its code.
//
// What was chosen on what: onsetMargin and onsetOffGrid by hand on the four charted
// recordings that scripts/beat-quality scores (armygeddon, chaos_god, internal_degeneration,
// mutilated_mime) and our three songs; backbeatLead on chaos_god and the stress set's waltz
// and riff pushes, as its comment says. offBeatShare lies between the readings of the charted
// recordings and of our songs, which must double, and that of the stress set's half-time feel
// (tools/content/stress_set.h), which must not; phaseFlip on the stress set's skank beat;
// backbeatBetween in the wide gap between the readings of all the songs with a backbeat and
// of those without (the stress set, our songs, the charted recordings); that it also keeps the
// octave was found on two of the held-back takes (at the same value). So the stress set's
// "level", "off-beat" and "meter" kinds helped choose four constants; its other kinds chose
// nothing, its held-back takes (other tempi, players, lengths and sample rates) none, though
// two of them showed the octave rule's fault; the bench's sweep of takes was first scored
// after all of this was chosen (one of its songs then showed the refusal's fault that
// LocalTempo::clarity mends), and its fresh takes after that. bench/beat_quality scores each charted recording with the beat
// constants (offBeatShare, backbeatLead) and the onset constants that score best on the other
// three, from a small grid about these defaults; backbeatBetween and phaseFlip leave the
// charted recordings' beats alone anywhere in their gaps, so they are not in the grid.
#pragma once

#include <span>  // samples

#include "game/songimport/song_analysis.h"

struct AnalysisConstants {
  // The beat is taken twice as fast when the snare strikes half-way between the beats (the
  // bass drum's) at least this strongly against on them: a bass drum and a snare that
  // alternate are each a beat. The charted recordings read 0.82-0.94 at half their tempo, our
  // "Neon Nights" 0.66; the stress set's half-time feel 0.47 at its own.
  double offBeatShare = 0.6;
  // A rival reading of the tempo (a comb peak at least half as high, no octave of the best)
  // replaces the best when the snare's autocorrelation at two of its beats exceeds that at two
  // of the best's by this much. chaos_god's rival (114 bpm for 171) leads by 0.005, the stress
  // set's waltz's (92 for 139) by 0.05; the riff pushes' (69, half its tempo, for 184) by 0.29.
  double backbeatLead = 0.15;
  // The beats move to the other phase when the backbeat lies between them by at least this
  // (BackbeatBetweenBeats), and stay when it lies on them by as much. Songs with a backbeat
  // read 0.26 and more either way, those without and the charted recordings at most 0.09:
  // the stress set's off-beat skank (0.36 half a beat off, its bass on the off-beats
  // outweighing its light bass drum) and riff pushes (0.41, its bass drum doubling a riff
  // ahead of the beat) move, and a bass drum between the beats cannot move a backbeat away
  // from them. A backbeat that alternates this clearly at the tempo before its octave was
  // doubled (TempoEstimate::slowerPeriodFrames) keeps that tempo. ...
  double backbeatBetween = 0.15;
  // ... Where the backbeat tells neither, the beats move when the share of the bass drum's and
  // the snare's strongest hits that lie half-way between them (weighted 0.6 and 0.4) reaches
  // this. Chosen on the stress set's skank beat (0.56 on its snare, the wrong phase), with the
  // charted recordings (at most 0.40 on their beats) and our songs (at most 0.32) kept below
  // it.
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
