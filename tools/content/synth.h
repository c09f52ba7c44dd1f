// A small synthesiser: renders a score (score.h) or one of the game's effect sounds to stereo
// samples. Voices are plain oscillators, filtered noise and envelopes, mixed with a stereo echo
// on the lead and a soft limiter; the same score always renders the same samples.
#pragma once

#include <string>  // effect names
#include <vector>  // samples

#include "tools/content/score.h"

namespace content {

struct Audio {
  int rate = 44100;
  int channels = 2;
  std::vector<float> samples;  // interleaved
  double Seconds() const {
    return samples.empty() ? 0.0 : double(samples.size()) / channels / rate;
  }
};

Audio RenderSong(const Score& score, int rate = 44100);
// The seconds at which the song's drum hits and notes start, ascending, each once: what an
// onset detector listening to the rendered song should find.
std::vector<double> NoteStarts(const Score& score);

// The five effect sounds by clip name: "Get", "GetDiamond", "SpeedUp", "Land", "Success".
const std::vector<std::string>& EffectNames();
Audio RenderEffect(const std::string& name, int rate = 44100);

}  // namespace content
