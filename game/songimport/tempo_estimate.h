// The song's tempo, from the periodicity of its onset envelope: the envelope's autocorrelation is
// read at each candidate beat period and its first multiples (a comb, so a period that also lines
// up with the bar wins over one that lines up only once), weighted towards moderate tempi. The
// comb finds the pulse; where a rival peak of the comb, no octave of the best, has the snare
// repeating clearly more at two of its beats (a backbeat), the rival is the pulse (a riff grouped
// in threes made the comb's best 4/3 or 2/3 of the beat). The octave a listener taps is then
// chosen from the music: starting from the slowest reading of at least 60 bpm, the beat is doubled
// while the snare strikes half-way between the beats of the bass drum (the phase the low band's
// onsets keep) at least AnalysisConstants::offBeatShare as hard as on them, up to 200 bpm. So a
// fast rock beat, whose bass drum and snare alternate at the beat, is not halved (the charted
// recordings, 170-190 bpm, read 0.82-0.94 at half their tempo), and a moderate one under sixteenth
// hi-hats and eighth guitars is not doubled (the stress set's half-time feel reads 0.47 at its own
// tempo; the rule before, which doubled when the whole envelope repeated at the half period, took
// it at 193 bpm instead of 96).
#pragma once

#include <span>    // envelope
#include <vector>  // local periods

struct TempoEstimate {
  double bpm = 0;
  double periodFrames = 0;  // the beat period in envelope frames
  // How strongly the envelope repeats at that period: the comb's mean autocorrelation over the
  // envelope's energy, about 0 for noise and 0.2 and more for music with a steady beat.
  double clarity = 0;
  // Where the octave was doubled from the music, the period before the last doubling; else 0.
  // The analysis keeps it where a backbeat alternates from beat to beat at it (a snare on 2 and
  // 4 of it): the stress set's half-time feel (a second take) and syncopated song (at 0.88
  // times its tempo) read 0.33 and 0.44 there, where the share doubled them, against at most
  // 0.07 on every song whose doubling is right.
  double slowerPeriodFrames = 0;
};

// The onset envelopes the tempo is found from: the full one, the low band's (bass drum, bass)
// and the snare's (where the mid and high bands rise together: a noise burst).
struct TempoEnvelopes {
  std::span<const float> full, low, snare;
};

// `offBeatShare`: the snare's share of strength half-way between beats that doubles the beat;
// `backbeatLead`: how much more a rival reading's snare must repeat at two of its beats to
// replace the comb's best (AnalysisConstants).
TempoEstimate EstimateTempo(const TempoEnvelopes& envelopes, double framesPerSecond,
                            double offBeatShare, double backbeatLead);

// How strongly `measured` falls half-way between the beats of `period` frames against on
// them: over windows of a few seconds, both envelopes folded at the period; the beat is the
// strongest phase of `phaseFrom`, the off-beat half a period on. The windows' sums, off over on.
double OffBeatShare(std::span<const float> phaseFrom, std::span<const float> measured,
                    double period, double framesPerSecond);

// The beat period about each envelope frame, for songs whose tempo changes: the best comb of
// the few seconds around it within a third of the song's `periodFrames` (so it never jumps an
// octave), weighted both towards the song's period and towards the moderate tempi the song's
// own estimate prefers (so a stretch a quarter faster is followed, not read as three of its
// eighths), smoothed over neighbouring stretches; the song's period where the stretch has no
// clear beat. (The tempo-step stress song scored 0.91 with the pull to the song's period
// alone, 1.00 with both.) And how clearly the stretches repeat at their own best periods: the
// median of their combs, 0.6 and more for a song that keeps a beat while its tempo drifts,
// which blurs the whole song's autocorrelation (the stress set's slow drift at 0.80 times its
// tempo read 0.09 there, 0.6 here), about 0.08 for noise and clicks at random.
struct LocalTempo {
  std::vector<double> periods;
  double clarity = 0;
};
LocalTempo LocalPeriods(std::span<const float> envelope, double framesPerSecond,
                        double periodFrames);
