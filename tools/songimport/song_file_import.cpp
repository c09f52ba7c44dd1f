#include "tools/songimport/song_file_import.h"

#include <cstdio>    // sizes in stage lines
#include <fstream>   // the song file
#include <iterator>  // reading it whole

#include "tools/songimport/import_lock.h"   // one import at a time
#include "tools/songimport/song_decode.h"   // the formats
#include "tools/songimport/song_library.h"  // the name's check

namespace songimport {
namespace {

std::string Megabytes(std::size_t bytes) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f MB", double(bytes) / 1e6);
  return buf;
}

std::string Length(double seconds) {
  char buf[32];
  // Exactly 120 s already counts as minutes: 90 gives "90.0 s", 120 gives "2.0 minutes".
  if (seconds < 120) std::snprintf(buf, sizeof buf, "%.1f s", seconds);
  else std::snprintf(buf, sizeof buf, "%.1f minutes", seconds / 60.0);
  return buf;
}

}  // namespace

ImportResult ImportSong(const std::filesystem::path& file, const engine::AppPaths& paths, const ImportOptions& options) {
  ImportLock lock = ImportLock::Take(paths.persistentData);  // a second import is refused before any work
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SongImportError("The file " + file.string() + " cannot be read.");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw SongImportError("The file " + file.string() + " cannot be read.");
  ImportOptions named = options;
  if (named.name.empty()) named.name = file.stem().string();
  SongLibrary(paths).CheckName(SongName(named.name));  // a bad name is told before the decoding
  if (options.say) options.say("reading " + file.string() + " (" + Megabytes(bytes.size()) + ")");
  DecodedSong song = DecodeSong(bytes);
  if (options.say)
    options.say(std::string("decoded ") + FormatName(song.format) + ": " + std::to_string(song.sampleRate) + " Hz, " +
                std::to_string(song.channels) + (song.channels == 1 ? " channel, " : " channels, ") +
                Length(song.Seconds()));
  if (song.format != SongFormat::Ogg) bytes = {};
  SongImport import(std::move(song.mono), song.sampleRate, paths, named, std::move(bytes), std::move(lock));
  while (!import.Done()) import.RunStage();
  return import.Result();
}

}  // namespace songimport
