// Beat tracking by dynamic programming: the beats are the sequence of envelope frames that
// best trades landing on strong onsets against keeping to the estimated beat period. Each
// frame's best score is its own onset strength plus the best of the earlier frames half to two
// periods back, less a cost that grows with the squared log of how far the gap is from the
// period; the beats are read back from the best-scoring frame near the end.
#pragma once

#include <span>    // envelope
#include <vector>  // beats

// Beat positions in (fractional) envelope frames, ascending. `localPeriods`, one per frame
// when given, is the period the beats keep to about each frame (the song's when empty).
std::vector<double> TrackBeats(std::span<const float> envelope, double periodFrames,
                               std::span<const double> localPeriods = {});

// The share of the strongest hits of `e` that fall half-way between `beats`, 0..1: of `e` at
// each beat and half-way to the next (the strongest frame within one), the strongest quarter.
// A tracker that followed hi-hats, chords and bass on the off-beats has the snare's hits, or
// the bass drum's, between its beats.
double HitsBetweenBeats(std::span<const float> e, std::span<const double> beats);

// How much of the bass drum's (`low`) and the snare's strongest hits lie between `beats`:
// their HitsBetweenBeats, weighted 0.6 and 0.4 (the bass drum marks the beat where the two
// disagree). Measured over the whole song: over stretches of 32 beats it moved stretches of
// the charted recordings and of our songs that were on the beat.
double OffBeatHits(std::span<const float> low, std::span<const float> snare,
                   std::span<const double> beats);

// How much more a backbeat lies between `beats` than on them, -1..1. A snare on 2 and 4 strikes
// every other beat, so where it lies the onsets alternate strong and weak from one to the next;
// hi-hats, cymbals and chords that keep an even pulse do not. Over stretches of eight beats
// (so a beat the tracker drops or adds turns only its own stretch around), `high` (the band
// above the mids, where the snare's noise stands clear of the guitars and the bass) at each
// beat and half-way to the next: how far the points half-way after the even beats differ from
// those after the odd ones, less how far the even beats differ from the odd ones, over the sum
// of all. On the beats of the stress set's songs with a backbeat (and of their held-back takes)
// it reads -0.26 to -0.43, half a beat off 0.35 to 0.41; on our songs -0.29 to -0.43, on the
// charted recordings -0.03 to -0.09 (their fast snare and cymbals blur it), and within 0.04 of
// 0 where there is no backbeat (the waltz, the skank beat's snare on every "and").
double BackbeatBetweenBeats(std::span<const float> high, std::span<const double> beats);

// The beats tracked again with the envelope held down about `wrong` (beats on the off-beat),
// so the tracker keeps to the same tempo half a beat away there.
std::vector<double> TrackOtherPhase(std::span<const float> envelope, std::span<const double> wrong,
                                    double periodFrames, std::span<const double> localPeriods);
