// A small synthesiser: renders a score (score.h) or one of the game's effect sounds to stereo
// samples. Voices are plain oscillators, filtered noise and envelopes, mixed with a stereo echo
// on the lead and a soft limiter; the same score always renders the same samples.
#pragma once

#include <filesystem>  // written files
#include <string>      // effect names
#include <vector>      // samples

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

// One sound of a song written out note by note rather than from a score (the analysis' stress
// set, tools/content/stress_set.h): when it starts and how long it holds (seconds), its pitch
// (MIDI; drums ignore it), which voice plays it, how loud and where (-1 left .. 1 right).
enum class SynthVoice { Kick, Snare, Hat, Bass, Lead, Pad, Pluck, Guitar, Crash };
struct SynthNote {
  double start = 0;
  double length = 0.1;
  double midi = 0;
  SynthVoice voice = SynthVoice::Kick;
  float gain = 1;
  float pan = 0;
};
// Renders `notes` through the voices and the limiter of RenderSong (without its echo) into a
// song `seconds` long; `seed` draws the noise of the drums. `room` (0..1) mixes in that much
// of a room's reverberation, which blurs the starts of notes as real rooms do.
Audio RenderNotes(const std::vector<SynthNote>& notes, double seconds, int rate = 44100,
                  unsigned seed = 1, float room = 0);
// The seconds at which the song's drum hits and notes start, ascending, each once: what an
// onset detector listening to the rendered song should find.
std::vector<double> NoteStarts(const Score& score);

// The five effect sounds by clip name: "Get", "GetDiamond", "SpeedUp", "Land", "Success".
const std::vector<std::string>& EffectNames();
Audio RenderEffect(const std::string& name, int rate = 44100);

// Writes rendered audio to an Ogg Vorbis file through the game's encoder
// (game/songimport/desktop/ogg_writer.h), at `quality` 0..1.
void WriteOgg(const Audio& audio, const std::filesystem::path& file, float quality = 0.4f);

}  // namespace content
