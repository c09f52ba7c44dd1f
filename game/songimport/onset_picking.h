// Onsets from the onset envelope: a frame is an onset when it is the highest within a short
// neighbourhood, rises above the envelope's recent average by a margin that scales with the
// song's typical onset strength (smaller on the beats' sixteenths, larger between them), and
// comes a little after the previous onset.
#pragma once

#include <vector>  // onsets

#include "game/songimport/song_analysis.h"    // SongOnset
#include "game/songimport/spectral_frames.h"  // the envelope

// Onsets with their strength (0..1 of the song's strong onsets) and brightness (0..1 over the
// song's range).
// `margin` and `offGrid` are AnalysisConstants' onsetMargin and onsetOffGrid.
std::vector<SongOnset> PickOnsets(const SpectralFrames& frames, const std::vector<double>& beats,
                                  float margin, float offGrid);
