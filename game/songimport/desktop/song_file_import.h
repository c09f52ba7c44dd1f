// Importing a song file as a level on the desktop: the file (a regular file; anything else is
// refused at once) is decoded a block at a time (Ogg Vorbis, WAV, FLAC, MP3; song_decode.h),
// then imported as song_import.h does from its samples. An Ogg Vorbis file the game plays as it
// is is installed as it is. The name and the data folder are checked before the decoding.
#pragma once

#include <filesystem>  // the song file

#include "game/songimport/song_import.h"  // the import of the samples

namespace songimport {

// The level is named after the file when `options.name` is empty.
ImportResult ImportSong(const std::filesystem::path& file, const engine::AppPaths& paths, const ImportOptions& options = {});

}  // namespace songimport
