/*
 * Keeps the player's imported songs as rows of a level listing, with a song file and two tables
 * for each. The player's listing is a full copy of the shipped one with imported rows after it,
 * and a row's position gives its level number. Install lists a level only once its files are in
 * place, and Remove unlists it before deleting them, so an interruption leaves unlisted files
 * rather than a listed level without files. New contents are written under a temporary name and
 * renamed into place; Tidy clears entries by the temporary suffix and the staging prefix.
 */
#include "tools/songimport/song_library.h"

#include <algorithm>  // find_if
#include <cctype>     // tolower
#include <cstdio>     // FILE
#include <fcntl.h>    // open for the folder sync
#include <unistd.h>   // fsync, getpid

#include "engine/files/file_access.h"      // whole-file reads
#include "game/data/csv_rules.h"           // the listing's rows
#include "tools/songimport/song_import_error.h"  // faults

namespace songimport {
namespace {

constexpr const char* kTemporary = ".import-tmp";
constexpr const char* kStaging = ".import-staging";
constexpr const char* kSongExtensions[] = {".ogg", ".wav"};  // the song files the game reads

std::vector<LevelRow> ParseListing(const std::string& text) {
  std::vector<LevelRow> rows;
  for (const Csv::Row& row : Csv::CutRows(text)) {
    Csv::RowReader r("LevelData.csv", row);
    rows.push_back({r.Text(1, "roadName"), r.Text(2, "songName"), r.Text(3, "musicName")});
  }
  return rows;
}

std::string Lower(std::string s) {
  // The cast matters: tolower is undefined for most negative values, which UTF-8 bytes give where
  // char is signed.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}


// Within one file system this replaces an existing target in a single step, so a reader finds
// either the old file or the new one. A move across file systems fails, so the source must lie on
// the same one as its target.
void Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  if (ec) throw SongImportError("Could not move " + from.string() + " to " + to.string() + ": " + ec.message() + ".");
}

void RemoveQuietly(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::remove_all(file, ec);
}

std::filesystem::path Temporary(const std::filesystem::path& file) { return file.string() + kTemporary; }

}  // namespace

// Makes a name fit for file names and listing cells. A comma would split a cell and a slash would
// point into another folder, so such characters become spaces, and runs of spaces shrink to one: "
// A/B,  C" gives "A B C". Leading dots go too, so "..." ends up empty and raises.
std::string SongName(const std::string& wanted) {
  std::string out;
  for (char c : wanted) {
    const unsigned char u = static_cast<unsigned char>(c);
    const bool bad = u < 0x20 || u == 0x7F || std::string_view(",/\\:*?\"<>|").find(c) != std::string_view::npos;
    const char put = bad ? ' ' : c;
    if (put == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += put;
  }
  while (!out.empty() && (out.front() == '.' || out.front() == ' ')) out.erase(out.begin());
  if (out.size() > 60) out.resize(60);
  // A cut in the middle of a UTF-8 sequence drops the partial character.
  while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
  if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0) out.pop_back();
  while (!out.empty() && out.back() == ' ') out.pop_back();
  if (out.empty()) throw SongImportError("\"" + wanted + "\" cannot name a song: give a name with letters or digits.");
  return out;
}

SongLibrary::SongLibrary(engine::AppPaths paths) : paths_(std::move(paths)) {}

// Writes `text` to `file`, on the disk before it is renamed into place when durable.
void SongLibrary::Write(const std::filesystem::path& file, const std::string& text) const {
  FILE* f = std::fopen(file.string().c_str(), "wb");
  if (!f) throw SongImportError("Could not write " + file.string() + ".");
  // fflush comes before fsync because fsync reaches only what has left the stdio buffer. The test
  // below closes the file even when a write failed.
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0 &&
                  (!durable || ::fsync(::fileno(f)) == 0);
  if (std::fclose(f) != 0 || !ok) throw SongImportError("Could not write " + file.string() + ".");
}

// Makes the renames in `folder` reach the disk.
void SongLibrary::Sync(const std::filesystem::path& folder) const {
  if (!durable) return;
  const int fd = ::open(folder.string().c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

std::vector<LevelRow> SongLibrary::Shipped() const {
  auto text = engine::ReadWholeFile(paths_.streamingAssets / "LevelData.csv");
  if (!text) throw SongImportError("The shipped level listing is missing (" + (paths_.streamingAssets / "LevelData.csv").string() + ").");
  return ParseListing(*text);
}

// The player's listing replaces the shipped one rather than adding to it, so it must carry the
// shipped rows as well.
std::vector<LevelRow> SongLibrary::Listing() const {
  if (auto text = engine::ReadWholeFile(Data() / "LevelData.csv")) return ParseListing(*text);
  return Shipped();
}

// An imported row lies past the shipped rows and has the road name RowFor would give it. With 30
// shipped rows, index 30 holding "Neon road" and "Neon" counts; a later row with another road name
// does not, and Remove refuses it.
std::vector<std::string> SongLibrary::ImportedNames() const {
  const std::size_t shipped = Shipped().size();
  std::vector<std::string> names;
  const std::vector<LevelRow> rows = Listing();
  for (std::size_t i = shipped; i < rows.size(); ++i)
    if (rows[i].roadName == RowFor(rows[i].songName).roadName) names.push_back(rows[i].songName);
  return names;
}

std::string SongLibrary::ListingCsv(const std::vector<LevelRow>& rows) {
  std::string out = "level,roadName,songName,musicName\n";
  for (std::size_t i = 0; i < rows.size(); ++i)
    out += std::to_string(i + 1) + "," + rows[i].roadName + "," + rows[i].songName + "," + rows[i].musicName + "\n";
  return out;
}

// "Neon" gives the tables "Neon road.csv" and "Neon.csv" and the song "Neon.ogg" or "Neon.wav".
// The suffix keeps the two tables apart, and ImportedNames recognises rows by it, so changing it
// would disown songs already imported.
LevelRow SongLibrary::RowFor(const std::string& name) { return {name + " road", name, name}; }

// Raises when the new level's names clash with ones in use. Case is ignored, so "neon" is refused
// beside an imported "Neon". The exact name of an imported song passes, since its own row is
// skipped: that is how an import replaces an earlier one. "leveldata" is reserved because a cube
// table of that name would overwrite the listing.
void SongLibrary::CheckName(const std::string& name) const {
  const LevelRow mine = RowFor(name);
  std::vector<std::string> taken = {"leveldata", "roadgameobjectdata", "characterdata", "prefs"};
  const std::vector<std::string> imported = ImportedNames();
  for (const LevelRow& row : Listing()) {
    if (std::find(imported.begin(), imported.end(), row.songName) != imported.end() && row.songName == name) continue;
    for (const std::string* s : {&row.roadName, &row.songName, &row.musicName}) taken.push_back(Lower(*s));
  }
  for (const std::string* s : {&mine.roadName, &mine.songName})
    if (std::find(taken.begin(), taken.end(), Lower(*s)) != taken.end())
      throw SongImportError("The name \"" + name + "\" is taken by a level of the game; give another with --name.");
}

// Tries "Neon", then "Neon 2", "Neon 3" and so on up to 999. A song already imported counts as
// free, because CheckName lets it be replaced.
std::string SongLibrary::FreeName(const std::string& wanted) const {
  const std::string name = SongName(wanted);
  for (int n = 1; n < 1000; ++n) {
    const std::string candidate = n == 1 ? name : SongName(name + " " + std::to_string(n));
    try {
      CheckName(candidate);
      return candidate;
    } catch (const SongImportError&) {
    }
  }
  return name;  // the import then says why it is taken
}

// StoreSong writes into Music/BGM without creating it, so the subfolder is made here. A folder
// left under the same process id is removed first.
std::filesystem::path SongLibrary::MakeStaging() const {
  const std::filesystem::path folder = Data() / (std::string(kStaging) + "-" + std::to_string(::getpid()));
  RemoveQuietly(folder);
  std::error_code ec;
  std::filesystem::create_directories(folder / "Music" / "BGM", ec);
  if (ec) throw SongImportError("Could not make the folder " + folder.string() + ": " + ec.message() + ".");
  return folder;
}

std::vector<LevelRow> SongLibrary::ListingWith(const std::string& name, int* level) const {
  std::vector<LevelRow> rows = Listing();
  const std::vector<std::string> imported = ImportedNames();
  const bool replacing = std::find(imported.begin(), imported.end(), name) != imported.end();
  auto it = std::find_if(rows.begin(), rows.end(), [&](const LevelRow& r) { return r.songName == name; });
  // A replaced level keeps its place and so its number; a new one goes last. With 31 rows, a new
  // name becomes level 32.
  if (replacing && it != rows.end()) *it = RowFor(name);
  else it = rows.insert(rows.end(), RowFor(name));
  if (level) *level = int(it - rows.begin()) + 1;
  return rows;
}

void SongLibrary::Tidy() const {
  std::error_code ec;
  for (const std::filesystem::path& folder : {Data(), Data() / "Music" / "BGM"}) {
    if (!std::filesystem::is_directory(folder, ec)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
      const std::string file = entry.path().filename().string();
      const bool temporary = file.size() > std::string(kTemporary).size() &&
                             file.compare(file.size() - std::string(kTemporary).size(), std::string::npos, kTemporary) == 0;
      if (temporary || file.rfind(kStaging, 0) == 0) RemoveQuietly(entry.path());
    }
  }
}

int SongLibrary::Install(const std::string& name, const std::filesystem::path& stagedSong,
                         const std::string& roadCsv, const std::string& cubeCsv) {
  // Checked again, because the listing may have changed since the import began.
  CheckName(name);
  const LevelRow row = RowFor(name);
  const std::vector<std::string> imported = ImportedNames();
  const bool replacing = std::find(imported.begin(), imported.end(), name) != imported.end();
  int level = 0;
  // Worked out while the old row is still listed; after the unlisting below, ListingWith would
  // append the name and the level could change its number.
  const std::vector<LevelRow> listing = ListingWith(name, &level);
  const std::filesystem::path music = Data() / "Music" / "BGM" / (row.musicName + stagedSong.extension().string());
  const std::filesystem::path road = Data() / (row.roadName + ".csv");
  const std::filesystem::path cubes = Data() / (row.songName + ".csv");
  const std::filesystem::path list = Data() / "LevelData.csv";
  std::error_code ec;
  std::filesystem::create_directories(music.parent_path(), ec);

  Step("temporary files");
  Rename(stagedSong, Temporary(music));
  Write(Temporary(road), roadCsv);
  Write(Temporary(cubes), cubeCsv);
  Write(Temporary(list), ListingCsv(listing));
  if (replacing) {
    // The old row goes first, so that no listing ever names the old song's files beside new ones.
    Step("unlisting the old level");
    std::vector<LevelRow> without = Listing();
    without.erase(std::remove_if(without.begin(), without.end(), [&](const LevelRow& r) { return r.songName == name; }),
                  without.end());
    // A separate name, since Temporary(list) already holds the new listing that is moved in at the
    // end.
    Write(Temporary(list).string() + "-old", ListingCsv(without));
    Rename(Temporary(list).string() + "-old", list);
    Sync(Data());
  }
  Step("song");
  Rename(Temporary(music), music);
  // A song of the name in the other format would be found first or be left behind; no listing
  // names it now (a replaced level's row is out of the listing).
  for (const char* other : kSongExtensions)
    if (music.extension() != other) RemoveQuietly(Data() / "Music" / "BGM" / (row.musicName + other));
  Sync(music.parent_path());
  Step("road table");
  Rename(Temporary(road), road);
  Step("cube table");
  Rename(Temporary(cubes), cubes);
  // When durable, the tables' names are synced before the listing that refers to them; otherwise a
  // power loss could keep the listing and lose a table.
  Sync(Data());
  Step("listing");
  Rename(Temporary(list), list);
  Sync(Data());
  return level;
}

void SongLibrary::Remove(const std::string& name) {
  const std::vector<std::string> imported = ImportedNames();
  if (std::find(imported.begin(), imported.end(), name) == imported.end()) {
    std::string known;
    for (const std::string& n : imported) known += (known.empty() ? "" : ", ") + ("\"" + n + "\"");
    throw SongImportError("No imported song is named \"" + name + "\" (" +
                          (known.empty() ? std::string("none is imported") : "imported: " + known) + ").");
  }
  const LevelRow row = RowFor(name);
  std::vector<LevelRow> rows = Listing();
  // Rows behind the removed one move up, so their level numbers drop by one.
  rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const LevelRow& r) { return r.songName == name; }), rows.end());
  const std::filesystem::path list = Data() / "LevelData.csv";
  Step("listing");
  bool onlyShipped = true;
  const std::vector<LevelRow> shipped = Shipped();
  // The loop indexes both lists with i, so unequal sizes must rule out the comparison here.
  if (rows.size() != shipped.size()) onlyShipped = false;
  for (std::size_t i = 0; onlyShipped && i < rows.size(); ++i)
    onlyShipped = rows[i].roadName == shipped[i].roadName && rows[i].songName == shipped[i].songName &&
                  rows[i].musicName == shipped[i].musicName;
  if (onlyShipped) {
    // Nothing of the player's is left: the game reads the shipped listing again.
    std::error_code ec;
    std::filesystem::remove(list, ec);
    if (ec) throw SongImportError("Could not remove " + list.string() + ": " + ec.message() + ".");
  } else {
    Write(Temporary(list), ListingCsv(rows));
    Rename(Temporary(list), list);
  }
  Sync(Data());
  Step("files");
  // Failures are ignored from here on: the row is already gone, so a file that cannot be removed
  // does not keep the level listed.
  for (const char* extension : kSongExtensions) RemoveQuietly(Data() / "Music" / "BGM" / (row.musicName + extension));
  RemoveQuietly(Data() / (row.roadName + ".csv"));
  RemoveQuietly(Data() / (row.songName + ".csv"));
}

}  // namespace songimport
