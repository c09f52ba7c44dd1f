// The imported song stored as the game plays it: encoded to Ogg Vorbis where the build has an
// encoder (the desktop's libvorbis, desktop/song_encoder.cpp), else not at all (the browser's
// build, browser/song_encoder.cpp: the import stores songs as WAV there).
#pragma once

#include <filesystem>  // the song file
#include <functional>  // progress
#include <span>        // samples

namespace songimport {

// Whether this build has the Ogg Vorbis encoder for imported songs.
extern const bool kSongEncoderBuilt;

// Encodes one channel of samples at `sampleRate` to the Ogg Vorbis file `file`; `progress` is
// told the share encoded now and then. Raises SongImportError with a sentence when it cannot
// (a build without the encoder always raises).
void EncodeSong(std::span<const float> mono, int sampleRate, const std::filesystem::path& file,
                const std::function<void(double)>& progress);

}  // namespace songimport
