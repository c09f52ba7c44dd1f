// The player's imported songs in the persistent data folder, beside the level listing the game
// reads there ("LevelData.csv": the shipped levels, then the imported ones).
//
// An imported song NAME is three files: "Music/BGM/NAME.ogg" or "Music/BGM/NAME.wav" (the song,
// found there before the shipped assets), "NAME road.csv" (its road table) and "NAME.csv" (its cube table, NAME being
// the song card's title), and one row of the listing.
//
// Does: install and remove songs so that a crash at any point leaves either the old listing
// or the new one, each with every file it names complete: new files are written under
// temporary names and renamed into place, and the listing is renamed last. Replacing a song
// first takes its row out of the listing, so its old row never names a new file. Leftovers of
// an interrupted install (temporary files, a staging folder) are removed by the next one.
// Does not: touch the shipped assets or the save; a game that is running reads the listing
// again only when it starts.
#pragma once

#include <filesystem>  // folders
#include <functional>  // the test hook
#include <string>      // names
#include <vector>      // rows

#include "engine/app/app_info.h"  // the game's folders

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
  // The listing the game reads: the persistent one when it is there, else the shipped one.
  std::vector<LevelRow> Listing() const;
  std::vector<std::string> ImportedNames() const;
  static std::string ListingCsv(const std::vector<LevelRow>& rows);
  static LevelRow RowFor(const std::string& name);

  // Raises SongImportError when `name` would stand for a file another level uses.
  void CheckName(const std::string& name) const;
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
  // level.
  int Install(const std::string& name, const std::filesystem::path& stagedSong, const std::string& roadCsv,
              const std::string& cubeCsv);
  // Raises SongImportError when no imported song has that name.
  void Remove(const std::string& name);
  // Removes the leftovers of an interrupted install.
  void Tidy() const;

  // Called before each step of an install or removal with its name; a test raises from it to
  // stop there as a crash would.
  std::function<void(const char* step)> beforeStep;
  // Each file reaches the disk before it is renamed into place (off: faster, for scratch folders
  // whose loss in a power cut does not matter).
  bool durable = true;

private:
  void Write(const std::filesystem::path& file, const std::string& text) const;
  void Sync(const std::filesystem::path& folder) const;
  void Step(const char* name) const {
    if (beforeStep) beforeStep(name);
  }
  std::filesystem::path Data() const { return paths_.persistentData; }
  engine::AppPaths paths_;
};

}  // namespace songimport
