#include "game/songimport/song_analysis.h"

SongAnalysis AnalyseSong(std::span<const float> mono, int sampleRate,
                         const AnalysisProgress& progress) {
  SongAnalysis a;
  a.duration = sampleRate > 0 ? static_cast<double>(mono.size()) / sampleRate : 0;
  if (progress) progress("sections", 1.0f);
  a.sections.push_back({0, a.duration, 0, 0});
  a.refusal = "The song analysis is not built yet.";
  return a;
}
