// Decoding a player's song file for import: Ogg Vorbis, WAV, FLAC and MP3 to one channel of
// float samples at the file's own rate.
//
// Does: tell the format from the file's first bytes (not its name); decode the whole file; mix
// the channels down to mono. Every fault raises SongImportError with one sentence a player can
// read: not a sound file, damaged or cut short, or an unsupported kind of the format.
// Does not: resample, stream, or run per frame; it is called once per import.
#pragma once

#include <string>       // format names
#include <string_view>  // file bytes
#include <vector>       // samples

#include "tools/songimport/song_import_error.h"  // faults

namespace songimport {

enum class SongFormat { Unknown, Ogg, Wav, Flac, Mp3 };

struct DecodedSong {
  SongFormat format = SongFormat::Unknown;
  int sampleRate = 0;
  int channels = 0;          // of the file, before the mix down
  std::vector<float> mono;   // -1..1
  double Seconds() const { return sampleRate > 0 ? double(mono.size()) / sampleRate : 0.0; }
};

// The format the first bytes announce, Unknown when they announce none of the four.
SongFormat SniffFormat(std::string_view bytes);
const char* FormatName(SongFormat format);

DecodedSong DecodeSong(std::string_view bytes);

}  // namespace songimport
