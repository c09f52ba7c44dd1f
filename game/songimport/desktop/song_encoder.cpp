// The desktop's encoder of imported songs: libvorbis, through the Ogg writer.
#include "game/songimport/song_encoder.h"

#include <exception>  // the encoder's faults
#include <string>     // the sentence

#include "game/songimport/desktop/ogg_writer.h"  // the encoder
#include "game/songimport/song_import_error.h"   // the sentence

namespace songimport {

const bool kSongEncoderBuilt = true;

void EncodeSong(std::span<const float> mono, int sampleRate, const std::filesystem::path& file,
                const std::function<void(double)>& progress) {
  try {
    content::WriteOgg(mono, 1, sampleRate, file, 0.4f, progress);  // straight from the samples kept
  } catch (const std::exception& e) {
    throw SongImportError(std::string("The song could not be encoded: ") + e.what() + ".");
  }
}

}  // namespace songimport
