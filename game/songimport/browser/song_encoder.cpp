// The browser's build has no encoder of imported songs: the import stores them as WAV.
#include "game/songimport/song_encoder.h"

#include "game/songimport/song_import_error.h"  // the sentence

namespace songimport {

const bool kSongEncoderBuilt = false;

void EncodeSong(std::span<const float>, int, const std::filesystem::path&, const std::function<void(double)>&) {
  throw SongImportError("This build has no Ogg Vorbis encoder; the song can only be stored as WAV.");
}

}  // namespace songimport
