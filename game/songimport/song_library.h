// The player's imported songs in the persistent data folder, and the level listing the game
// reads there ("LevelData.csv": the shipped levels, then the imported ones).
//
// An imported song NAME is three files: "Music/BGM/NAME.ogg" or "Music/BGM/NAME.wav" (the
// song, found there before the shipped assets), "NAME road.csv" (its road table) and
// "NAME.csv" (its cube table, NAME being the song card's title); beside them "NAME
// difficulty.txt" holds the difficulty it was laid at (game/data/song_difficulty.h), for the
// song card; a song imported before there was a choice has none and was laid as Normal. The
// library knows its songs by the three files, never by the listing's rows: a listing lost, damaged or edited by hand loses no
// song, and no row of it names a file the library writes or removes. Every listing it writes is
// the shipped listing's rows, then the imported songs' in the order the listing had them
// (songs it did not list come after them, by name).
//
// Does: install and remove songs, each as one change set (game/data/data_folder_changes.h), so a
// kill at any point leaves the old level or the new one whole: the set is finished by the game's
// next start or the next import, or never happened. Removing takes the three files of the song
// and nothing else, never a folder. Tidy() clears what interrupted imports left (new files of
// sets never committed, staging folders, an earlier version's temporary files).
// Removing a song takes its best results out of the save too (best_results.h: the running
// game's record when its save is in the folder, else the save file), the one removal every way
// of removing goes through.
// Does not: lock (an import holds import_lock.h's lock around all of this, so no two write the
// folder at once), touch the shipped assets or the rest of the save; a running game reads the
// listing again only when told.
#pragma once

#include <filesystem>  // folders
#include <functional>  // the test hook
#include <string>      // names
#include <vector>      // rows

#include "engine/app/app_info.h"                // the game's folders
#include "game/data/song_difficulty.h"  // the difficulty kept with a song

namespace songimport {

struct LevelRow {
  std::string roadName, songName, musicName;
};

// A name a player gave (or a file name) made fit for file names and the level table: no commas,
// slashes, control characters or leading dots, spaces collapsed, at most 60 bytes. Raises
// SongImportError when nothing usable is left.
std::string SongName(const std::string& wanted);

class SongLibrary {
public:
  explicit SongLibrary(engine::AppPaths paths);

  std::vector<LevelRow> Shipped() const;
  // The imported songs in the data folder, in listing order.
  std::vector<std::string> ImportedNames() const;
  // The listing an install writes: the shipped rows, then the imported songs'.
  std::vector<LevelRow> Listing() const;
  static std::string ListingCsv(const std::vector<LevelRow>& rows);
  static LevelRow RowFor(const std::string& name);

  // Raises SongImportError when `name` would stand for a file another level uses (names that
  // differ only in case count as the same), naming that level.
  void CheckName(const std::string& name) const;
  // Raises SongImportError when nothing can be written in the data folder, before any work.
  void CheckWritable() const;
  // SongName(wanted), or when that is taken it with " 2", " 3", ... (for a player who picks a
  // file and cannot type a name). Raises SongImportError as SongName does.
  std::string FreeName(const std::string& wanted) const;
  // A fresh, empty folder for an import's trial (inside the data folder, so files move out of
  // it by renaming), with its "Music/BGM" folder.
  std::filesystem::path MakeStaging() const;
  // The listing with `name` installed: in place of its old row, else after the others; and
  // the level number it gets.
  std::vector<LevelRow> ListingWith(const std::string& name, int* level = nullptr) const;

  // Installs `name` from the song at `stagedSong` (moved; its extension, ".ogg" or ".wav", is
  // kept, and a song of the name in the other format removed) and the two tables. Returns its
  // level. Raises SongImportError.
  int Install(const std::string& name, const std::filesystem::path& stagedSong, const std::string& roadCsv,
              const std::string& cubeCsv, SongDifficulty difficulty = SongDifficulty::Normal);
  // Raises SongImportError when no imported song has that name.
  void Remove(const std::string& name);
  // Finishes an install or removal a kill interrupted after it stood, and removes what the
  // others left. Raises SongImportError when a change that stood cannot be made.
  void Tidy() const;

  // Called before each step of an install or removal with its name; a test raises from it to
  // stop there as a kill would.
  std::function<void(const char* step)> beforeStep;
  // Each file reaches the disk before the step that relies on it (off: faster, for scratch
  // folders whose loss in a power cut does not matter).
  bool durable = true;

private:
  bool IsOurs(const std::string& name, const std::vector<LevelRow>& shipped) const;
  std::string UnwritableSentence(const std::string& why) const;
  void Step(const char* name) const {
    if (beforeStep) beforeStep(name);
  }
  std::filesystem::path Data() const { return paths_.persistentData; }
  engine::AppPaths paths_;
};

}  // namespace songimport
