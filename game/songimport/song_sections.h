// The song's sections: stretches of like loudness and onset density. Both are measured every
// half second and smoothed; a boundary goes where the few seconds before and after differ most
// (the largest changes first, never closer than a short section to each other or the ends) and
// is moved to the nearest beat.
#pragma once

#include <vector>  // sections

#include "game/songimport/song_analysis.h"    // SongOnset, SongSection
#include "game/songimport/spectral_frames.h"  // loudness per frame

std::vector<SongSection> FindSections(const SpectralFrames& frames,
                                      const std::vector<SongOnset>& onsets,
                                      const std::vector<double>& beats, double duration);
