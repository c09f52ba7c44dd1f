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

// The share of the snare's hits that fall half-way between `beats`, 0..1: of `snare` at each
// beat and half-way to the next (the strongest frame within one), the strongest quarter. A
// tracker that followed hi-hats, chords and bass on the off-beats has the snare between its
// beats.
double SnareBetweenBeats(std::span<const float> snare, std::span<const double> beats);

// The beats tracked again on the other phase: the envelope held down about `beats`, so the
// tracker keeps to the same tempo half a beat away.
std::vector<double> TrackOtherPhase(std::span<const float> envelope, std::span<const double> beats,
                                    double periodFrames, std::span<const double> localPeriods);
