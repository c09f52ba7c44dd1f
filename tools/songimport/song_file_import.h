// Importing a song file as a level on the desktop: the file is read and decoded (Ogg Vorbis,
// WAV, FLAC, MP3; song_decode.h), then imported as song_import.h does from its samples. An Ogg
// Vorbis file is installed as it is.
#pragma once

#include <filesystem>  // the song file

#include "tools/songimport/song_import.h"  // the import of the samples

namespace songimport {

// The level is named after the file when `options.name` is empty.
ImportResult ImportSong(const std::filesystem::path& file, const engine::AppPaths& paths, const ImportOptions& options = {});

}  // namespace songimport
