// fuzz_song_wav, fuzz_song_flac, fuzz_song_mp3, fuzz_song_ogg: any bytes as a song file of one
// format, decoded as the import decodes it (a block at a time into one channel) with a length
// limit of 3 s in force. A file is decoded or refused with SongImportError (or the engine's
// FormatError, which the import turns into one); a decoded song holds at most the limit's
// worth of samples, and the room set aside for them is no more, at a rate the game plays.
// Running out of the fuzz memory limit is a finding (scripts/fuzz lets no allocation fail).
#include <cmath>        // finite samples
#include <cstdint>      // input bytes
#include <cstdlib>      // abort on a broken promise
#include <string_view>  // the file

#include "engine/core/errors.h"                     // FormatError
#include "game/songimport/desktop/song_decoders.h"  // under test

namespace {

constexpr double kLongest = 3.0;

songimport::DecodedSong Decode(songimport::SongSource& source, const songimport::DecodeLimits& limits) {
#if defined(FUZZ_SONG_WAV)
  return songimport::DecodeWavSong(source, limits);
#elif defined(FUZZ_SONG_FLAC)
  return songimport::DecodeFlacSong(source, limits);
#elif defined(FUZZ_SONG_MP3)
  return songimport::DecodeMp3Song(source, limits);
#else
  return songimport::DecodeOggSong(source, limits);
#endif
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  songimport::SongSource source(std::string_view(reinterpret_cast<const char*>(data), size));
  songimport::DecodeLimits limits;
  limits.longestSeconds = kLongest;
  try {
    const songimport::DecodedSong song = Decode(source, limits);
    if (song.fileRate < 8000 || song.fileRate > 192000 || song.sampleRate < 8000 || song.sampleRate > 48000) std::abort();
    // The kept rate is the file's over a whole factor, to the nearest hertz.
    const double most = kLongest * (song.sampleRate + 0.5) + 2;
    if (double(song.mono.size()) > most || double(song.mono.capacity()) > most) std::abort();
    for (float s : song.mono)
      if (!std::isfinite(s)) std::abort();
  } catch (const songimport::SongImportError&) {
  } catch (const engine::FormatError&) {
  }
  return 0;
}
