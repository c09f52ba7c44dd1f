// The reference times of a charted recording's notes.mid: every quarter note of its tempo map
// (up to its last event) as the beats, and the starts of its expert guitar notes (MIDI notes
// 96-100, a chord counted once) as the onsets. For bench/beat_quality; empty for a file that
// is not a MIDI file.
#pragma once

#include <filesystem>  // the chart file
#include <vector>      // times

struct ChartTimes {
  std::vector<double> beats, onsets;  // seconds, ascending
};

ChartTimes ReadChart(const std::filesystem::path& file);
