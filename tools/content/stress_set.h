// The song analysis' stress set: short songs, rendered by our synthesiser when asked for (never
// stored as audio), each of one thing real music does that the shipped songs do not: tempo
// changes and drift, swing, accents and hi-hats off the beat, half- and double-time feels, 3/4
// and 6/8, a breakdown without drums, a quiet intro and a fade-out, dense distorted guitars,
// rubato. The notes are played a few milliseconds off the grid and a little louder or softer
// each, with cymbal crashes, in a room. Each comes with the beats a player taps (on the grid)
// and the note starts as played, which an onset detector should find, so the analysis can be
// scored on music it was not tuned on (bench/beat_quality, the stress-set tests).
// Does not: load anything from files, or make levels (the scores under tools/scores/ do that).
#pragma once

#include <string>  // names
#include <vector>  // samples, times

namespace content {

struct StressSong {
  std::string name;
  std::string kind;     // what it stresses: "tempo", "swing", "off-beat", "level", "meter", ...
  double tappedBpm = 0;  // the median tempo of `beats`
  int rate = 44100;
  std::vector<float> mono;     // -1..1
  std::vector<double> beats;   // seconds: the metrical level a player taps, ascending
  // seconds: every drum hit and note start (not the pads' swells), those struck together (within
  // 20 ms of the one before) counted once
  std::vector<double> onsets;
};

// Another rendering of a song, to judge the analysis on what it was not tuned on: every tempo
// scaled, and another take (the players' timing and touch, the melody's notes, the room's
// noise drawn afresh). The default is the rendering the set's figures were measured on.
struct StressTake {
  double tempoScale = 1;
  unsigned take = 0;
};

// The songs' names, in the order the tables list them.
const std::vector<std::string>& StressSongNames();

// Renders the song `name`, in whole bars of about `seconds`, at `rate`, as `take` says. Raises
// std::invalid_argument for a name the set does not have.
StressSong RenderStressSong(const std::string& name, double seconds = 40, int rate = 44100,
                            const StressTake& take = {});

}  // namespace content
