// Decoding a player's song file for import: Ogg Vorbis, WAV, FLAC and MP3 to one channel of
// float samples, read a block at a time and mixed down as they come (mono_sink.h), so the
// import holds no more than the song's own samples: never the file, never a second copy.
//
// Does: tell the format from the file's first bytes (not its name); check the sample rate
// before any decoding and the length before (where the file tells it) and while decoding
// (never after); refuse a file larger than any song of the limit's length in its format could
// be before reading it; decode chained Ogg Vorbis files (parts one after another) whole. Every
// fault raises SongImportError with one sentence a player can act on: not a sound file, a kind
// this game does not import (Ogg Opus, FLAC in Ogg, Ogg video), damaged or cut short, too long,
// a rate the game does not play.
// Does not: open files (song_source.h does), run per frame; it is called once per import.
#pragma once

#include <string>       // format names
#include <string_view>  // file bytes
#include <vector>       // samples

#include "game/songimport/song_import_error.h"    // faults
#include "game/songimport/song_limits.h"          // the length limit
#include "game/songimport/desktop/song_source.h"  // the file's bytes

namespace songimport {

enum class SongFormat { Unknown, Ogg, Wav, Flac, Mp3 };

struct DecodedSong {
  SongFormat format = SongFormat::Unknown;
  int fileRate = 0;    // of the file
  int sampleRate = 0;  // of `mono`: the file's, or brought down to at most kHighestKeptRate
  int channels = 0;    // of the file, before the mix down (its first part's, for chained Ogg)
  int parts = 1;       // Ogg: the chained streams the file holds
  // An Ogg Vorbis file the game plays as it is (one part, mono or stereo), so the import
  // keeps it rather than encoding it again.
  bool playsAsItIs = false;
  std::vector<float> mono;  // -1..1
  double Seconds() const { return sampleRate > 0 ? double(mono.size()) / sampleRate : 0.0; }
};

struct DecodeLimits {
  double longestSeconds = kLongestSong;  // tests and fuzzing use a small one
};

// The format the first bytes announce, Unknown when they announce none of the four.
SongFormat SniffFormat(std::string_view bytes);
const char* FormatName(SongFormat format);

DecodedSong DecodeSong(SongSource& source, const DecodeLimits& limits = {});
// Bytes in memory (tests, fuzzing).
DecodedSong DecodeSong(std::string_view bytes, const DecodeLimits& limits = {});

}  // namespace songimport
