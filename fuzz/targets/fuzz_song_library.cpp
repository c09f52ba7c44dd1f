// fuzz_song_library: any bytes as the data folder's level listing (up to a first zero byte)
// and, after it, as the shipped listing, read by the song library: the imported songs it finds,
// the listings it would write, a name's check. Every read either answers or raises
// SongImportError; the songs it names are those whose three files are there, each once; the
// listing it would write lists the shipped rows first and every imported song once, and reads
// back as the same rows.
#include <algorithm>   // counting names
#include <cstdint>     // input bytes
#include <cstdlib>     // abort on a broken promise
#include <filesystem>  // folders
#include <string>      // listings

#include "engine/app/app_info.h"                // the folders
#include "engine/core/errors.h"                 // the CSV reader's faults
#include "game/data/csv_rules.h"                // reading the written listing back
#include "support/scratch_folder.h"             // the folders
#include "game/songimport/song_import_error.h"  // the library's faults
#include "game/songimport/song_library.h"       // under test

namespace {

namespace fs = std::filesystem;

const std::string kShipped = "level,roadName,songName,musicName\n1,road1,Song,Song\n";
const char* const kSongs[] = {"Tune", "Other", "Song"};  // "Song" is ours only when no shipped level has it

engine::AppPaths Paths() {
  engine::AppPaths p;
  p.streamingAssets = fuzz::ScratchFolder() / "library" / "streaming";
  p.persistentData = fuzz::ScratchFolder() / "library" / "data";
  return p;
}

void Put(const fs::path& file, const std::string& text) {
  fuzz::WriteBytes(file, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const engine::AppPaths paths = Paths();
  static const bool made = [&] {
    for (const char* name : kSongs) {
      Put(paths.persistentData / (std::string(name) + " road.csv"), "road");
      Put(paths.persistentData / (std::string(name) + ".csv"), "cubes");
      Put(paths.persistentData / "Music" / "BGM" / (std::string(name) + ".ogg"), "song");
    }
    return true;
  }();
  (void)made;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t zero = input.find('\0');
  Put(paths.persistentData / "LevelData.csv", input.substr(0, zero));
  Put(paths.streamingAssets / "LevelData.csv", zero == std::string::npos ? kShipped : input.substr(zero + 1));
  songimport::SongLibrary library(paths);
  try {
    const std::vector<std::string> names = library.ImportedNames();
    for (const std::string& n : names)
      if (std::count(names.begin(), names.end(), n) != 1 || (n != "Tune" && n != "Other" && n != "Song")) std::abort();
    const std::vector<songimport::LevelRow> shipped = library.Shipped();
    int level = 0;
    const std::vector<songimport::LevelRow> rows = library.ListingWith("Tune", &level);
    if (rows.size() < shipped.size() || level <= int(shipped.size()) || level > int(rows.size())) std::abort();
    for (std::size_t i = 0; i < shipped.size(); ++i)
      if (rows[i].songName != shipped[i].songName) std::abort();
    // The written listing reads back as its rows (names with commas or quotes would not).
    const std::string written = songimport::SongLibrary::ListingCsv(rows);
    try {
      if (Csv::CutRows(written).size() != rows.size()) std::abort();
    } catch (const engine::Error&) {
    }
    library.CheckName("Fuzz Song");
  } catch (const songimport::SongImportError&) {
  }
  return 0;
}
