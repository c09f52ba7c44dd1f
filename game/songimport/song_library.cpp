#include "game/songimport/song_library.h"

#include <algorithm>  // find, sort
#include <cctype>     // tolower
#include <optional>   // files that are not there
#include <set>        // names found
#include <unistd.h>   // getpid

#include "engine/core/errors.h"                 // file faults
#include "engine/files/file_access.h"           // whole-file reads
#include "game/data/best_results.h"             // a removed song's results
#include "game/data/csv_rules.h"                // the listing's rows
#include "game/data/data_folder_changes.h"      // installs as one
#include "game/songimport/song_import_error.h"  // faults

namespace songimport {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStaging = ".import-staging";
constexpr const char* kRoadSuffix = " road.csv";
constexpr const char* kListingFile = "LevelData.csv";
constexpr const char* kSongExtensions[] = {".ogg", ".wav"};  // the song files the game reads
// Temporary files of an earlier version of the install, which the next import removes.
constexpr const char* kOldTemporaries[] = {".import-tmp", ".import-tmp-old"};

const fs::path& SongFolder() {
  static const fs::path folder = fs::path("Music") / "BGM";
  return folder;
}

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool HasEnding(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

bool IsPlainFile(const fs::path& file) {
  std::error_code ec;
  return fs::is_regular_file(fs::symlink_status(file, ec));
}

// Names of the game's own files and of `rows`' files, in lower case: no song may take them.
std::vector<std::string> TakenNames(const std::vector<LevelRow>& rows) {
  std::vector<std::string> taken = {"leveldata", "roadgameobjectdata", "characterdata", "prefs"};
  for (const LevelRow& row : rows)
    for (const std::string* s : {&row.roadName, &row.songName, &row.musicName}) taken.push_back(Lower(*s));
  return taken;
}

bool Takes(const std::string& name, const std::vector<std::string>& taken) {
  const LevelRow mine = SongLibrary::RowFor(name);
  for (const std::string* s : {&mine.roadName, &mine.songName})
    if (std::find(taken.begin(), taken.end(), Lower(*s)) != taken.end()) return true;
  return false;
}

}  // namespace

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

std::vector<LevelRow> SongLibrary::Shipped() const {
  const fs::path file = paths_.streamingAssets / kListingFile;
  std::optional<std::string> text;
  try {
    text = engine::ReadWholeFile(file);
  } catch (const engine::IOError&) {
  }
  if (!text) throw SongImportError("The shipped level listing is missing (" + file.string() + ").");
  std::vector<LevelRow> rows;
  try {
    for (const Csv::Row& row : Csv::CutRows(*text)) {
      const Csv::RowReader r(kListingFile, row);
      rows.push_back({r.Text(1, "roadName"), r.Text(2, "songName"), r.Text(3, "musicName")});
    }
  } catch (const engine::Error& e) {
    throw SongImportError("The shipped level listing " + file.string() + " is damaged: " + e.what() + ".");
  }
  return rows;
}

// A song of ours: a name an import gives, clear of the shipped levels' files, with its three
// files in place.
bool SongLibrary::IsOurs(const std::string& name, const std::vector<LevelRow>& shipped) const {
  try {
    if (SongName(name) != name) return false;
  } catch (const SongImportError&) {
    return false;
  }
  if (Takes(name, TakenNames(shipped))) return false;
  const LevelRow row = RowFor(name);
  if (!IsPlainFile(Data() / (row.roadName + ".csv")) || !IsPlainFile(Data() / (row.songName + ".csv"))) return false;
  for (const char* extension : kSongExtensions)
    if (IsPlainFile(Data() / SongFolder() / (row.musicName + extension))) return true;
  return false;
}

std::vector<std::string> SongLibrary::ImportedNames() const {
  const std::vector<LevelRow> shipped = Shipped();
  std::set<std::string> found;
  std::error_code ec;
  for (fs::directory_iterator it(Data(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    if (!HasEnding(file, kRoadSuffix)) continue;
    const std::string name = file.substr(0, file.size() - std::string(kRoadSuffix).size());
    if (IsOurs(name, shipped)) found.insert(name);
  }
  // The order the listing gives them, as far as it can be read; then the others.
  std::vector<std::string> names;
  std::optional<std::string> listing;
  try {
    listing = engine::ReadWholeFile(Data() / kListingFile);
  } catch (const engine::IOError&) {
  }
  if (listing)
    for (const Csv::Row& row : Csv::CutRows(*listing))
      if (row.columns.size() > 2 && found.erase(row.columns[2])) names.push_back(row.columns[2]);
  names.insert(names.end(), found.begin(), found.end());
  return names;
}

std::vector<LevelRow> SongLibrary::Listing() const {
  std::vector<LevelRow> rows = Shipped();
  for (const std::string& name : ImportedNames()) rows.push_back(RowFor(name));
  return rows;
}

std::string SongLibrary::ListingCsv(const std::vector<LevelRow>& rows) {
  std::string out = "level,roadName,songName,musicName\n";
  for (std::size_t i = 0; i < rows.size(); ++i)
    out += std::to_string(i + 1) + "," + rows[i].roadName + "," + rows[i].songName + "," + rows[i].musicName + "\n";
  return out;
}

LevelRow SongLibrary::RowFor(const std::string& name) { return {name + " road", name, name}; }

void SongLibrary::CheckName(const std::string& name) const {
  const LevelRow mine = RowFor(name);
  const std::vector<std::string> own = TakenNames({});
  for (const std::string* s : {&mine.roadName, &mine.songName})
    if (std::find(own.begin(), own.end(), Lower(*s)) != own.end())
      throw SongImportError("The name \"" + name + "\" is the name of one of the game's own files; give another with "
                            "--name, or rename the file.");
  // The levels in listing order, so that the sentence can name the level by its number.
  std::vector<LevelRow> rows = Shipped();
  for (const std::string& imported : ImportedNames()) rows.push_back(RowFor(imported));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].songName == name && rows[i].roadName == mine.roadName) continue;  // its own name replaces it
    if (!Takes(name, TakenNames({rows[i]}))) continue;
    bool sameCase = false;
    for (const std::string* a : {&mine.roadName, &mine.songName})
      for (const std::string* b : {&rows[i].roadName, &rows[i].songName, &rows[i].musicName}) sameCase |= *a == *b;
    throw SongImportError("The name \"" + name + "\" is taken by level " + std::to_string(i + 1) + ", \"" +
                          rows[i].songName + "\"" +
                          (sameCase ? "" : " (the game tells no upper from lower case in names)") +
                          "; give another with --name, or rename the file.");
  }
}

void SongLibrary::CheckWritable() const {
  const fs::path probe = Data() / (std::string(kStaging) + "-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::create_directories(probe, ec);
  if (ec) throw SongImportError(UnwritableSentence(ec.message()));
  fs::remove_all(probe, ec);
}

std::string SongLibrary::UnwritableSentence(const std::string& why) const {
  return "The game's data folder " + Data().string() + " cannot be written (" + why +
         "), so no song can be imported into it.";
}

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

fs::path SongLibrary::MakeStaging() const {
  const fs::path folder = Data() / (std::string(kStaging) + "-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder / SongFolder(), ec);
  if (ec) throw SongImportError(UnwritableSentence(ec.message()));
  return folder;
}

std::vector<LevelRow> SongLibrary::ListingWith(const std::string& name, int* level) const {
  std::vector<LevelRow> rows = Shipped();
  std::vector<std::string> names = ImportedNames();
  auto at = std::find(names.begin(), names.end(), name);
  if (at == names.end()) at = names.insert(names.end(), name);
  if (level) *level = int(rows.size() + std::size_t(at - names.begin())) + 1;
  for (const std::string& n : names) rows.push_back(RowFor(n));
  return rows;
}

void SongLibrary::Tidy() const {
  const std::vector<std::string> problems = DataFolderChanges::FinishCommitted(Data());
  if (!problems.empty())
    throw SongImportError("An import that was stopped earlier could not be finished: " + problems.front() + ".");
  DataFolderChanges::RemoveUncommitted(Data(), {SongFolder()});
  std::error_code ec;
  for (const fs::path& folder : {Data(), Data() / SongFolder()}) {
    std::vector<fs::path> files, folders;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      const fs::file_status status = it->symlink_status(ec);
      if (name.rfind(kStaging, 0) == 0 && fs::is_directory(status)) folders.push_back(it->path());
      for (const char* old : kOldTemporaries)
        if (HasEnding(name, old) && fs::is_regular_file(status)) files.push_back(it->path());
    }
    for (const fs::path& f : files) fs::remove(f, ec);
    for (const fs::path& f : folders) fs::remove_all(f, ec);
  }
}

int SongLibrary::Install(const std::string& name, const fs::path& stagedSong, const std::string& roadCsv,
                         const std::string& cubeCsv, SongDifficulty difficulty) {
  CheckName(name);
  const LevelRow row = RowFor(name);
  int level = 0;
  const std::vector<LevelRow> listing = ListingWith(name, &level);
  const fs::path song = SongFolder() / (row.musicName + stagedSong.extension().string());
  std::error_code ec;
  fs::create_directories(Data() / SongFolder(), ec);
  DataFolderChanges::ChangeSet changes(Data(), durable);
  changes.beforeStep = beforeStep;
  try {
    Step("new files");
    changes.PutMoved(song, stagedSong, "song");
    // A song of the name in the other format would be found first.
    for (const char* other : kSongExtensions) {
      const fs::path old = SongFolder() / (row.musicName + other);
      if (old != song && IsPlainFile(Data() / old)) changes.Remove(old, "song in the other format");
    }
    changes.Put(row.roadName + ".csv", roadCsv, "road table");
    changes.Put(row.songName + ".csv", cubeCsv, "cube table");
    changes.Put(DifficultyFile(name), std::string(DifficultyWord(difficulty)) + "\n", "difficulty");
    changes.Put(kListingFile, ListingCsv(listing), "listing");
    changes.Commit();
    changes.Finish();
  } catch (const engine::IOError& e) {
    throw SongImportError(std::string("The level could not be installed: ") + e.what() + ".");
  }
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
  std::vector<LevelRow> rows = Shipped();
  for (const std::string& n : imported)
    if (n != name) rows.push_back(RowFor(n));
  const LevelRow row = RowFor(name);
  DataFolderChanges::ChangeSet changes(Data(), durable);
  changes.beforeStep = beforeStep;
  try {
    // The listing first, so that no listing names a level whose files are gone. Nothing of the
    // player's left: the game reads the shipped listing again.
    if (imported.size() == 1) changes.Remove(kListingFile, "listing");
    else changes.Put(kListingFile, ListingCsv(rows), "listing");
    for (const char* extension : kSongExtensions) {
      const fs::path song = SongFolder() / (row.musicName + extension);
      if (IsPlainFile(Data() / song)) changes.Remove(song, "song");
    }
    changes.Remove(row.roadName + ".csv", "road table");
    changes.Remove(row.songName + ".csv", "cube table");
    if (IsPlainFile(Data() / DifficultyFile(name))) changes.Remove(DifficultyFile(name), "difficulty");
    changes.Commit();
    changes.Finish();
  } catch (const engine::IOError& e) {
    throw SongImportError("\"" + name + "\" could not be removed: " + std::string(e.what()) + ".");
  }
  // Its best results go with it: a song imported later under the name starts with none.
  ForgetSongResults(Data(), name);
}

}  // namespace songimport
