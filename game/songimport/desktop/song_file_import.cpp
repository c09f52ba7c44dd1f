#include "game/songimport/desktop/song_file_import.h"

#include <cstdio>  // sizes in stage lines

#include "game/songimport/import_lock.h"          // one import at a time
#include "game/songimport/desktop/song_decode.h"  // the formats
#include "game/songimport/song_library.h"         // the name's and the folder's checks
#include "game/songimport/desktop/song_source.h"  // the file

namespace songimport {
namespace {

std::string FileMegabytes(std::uint64_t bytes) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f MB", double(bytes) / 1e6);
  return buf;
}

}  // namespace

ImportResult ImportSong(const std::filesystem::path& file, const engine::AppPaths& paths, const ImportOptions& options) {
  ImportLock lock = ImportLock::Take(paths.persistentData);  // a second import is refused before any work
  SongSource source = SongSource::OpenFile(file);             // a pipe, a device or a folder is refused here
  ImportOptions named = options;
  if (named.name.empty()) named.name = file.stem().string();
  // What is told without decoding is told first: a bad or taken name, a folder that cannot be written.
  const SongLibrary library(paths);
  library.CheckName(SongName(named.name));
  library.CheckWritable();
  if (options.say) options.say("reading " + file.string() + " (" + FileMegabytes(source.Size()) + ")");
  DecodeLimits limits;
  limits.longestSeconds = options.longestSong;
  DecodedSong song = DecodeSong(source, limits);
  if (options.say)
    options.say(std::string("decoded ") + FormatName(song.format) + ": " + std::to_string(song.fileRate) + " Hz, " +
                std::to_string(song.channels) + (song.channels == 1 ? " channel, " : " channels, ") +
                SongLength(song.Seconds()) + (song.parts > 1 ? ", " + std::to_string(song.parts) + " parts" : "") +
                (song.sampleRate != song.fileRate ? ", kept at " + std::to_string(song.sampleRate) + " Hz" : ""));
  SongImport import(std::move(song.mono), song.sampleRate, paths, named,
                    song.playsAsItIs ? file : std::filesystem::path(), std::move(lock));
  while (!import.Done()) import.RunStage();
  return import.Result();
}

}  // namespace songimport
