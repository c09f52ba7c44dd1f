// The imported songs in the player's data folder: the listing holds the shipped levels then
// the imported ones; installing again replaces; an install, a replacement or a removal stopped
// at any step leaves the old level or the new one whole for the game's next start, and the
// next import clears what was left; a listing lost, damaged or edited by hand loses no level
// and keeps no import from working; a removal takes the song's own files and nothing the
// listing names, and the song's best results out of the save (the file, or the running game's
// record and store); names that would stand for another level's files are refused.
#include <gtest/gtest.h>

#include <fstream>  // staged files
#include <set>      // files left
#include <sstream>  // file text

#include "engine/prefs/pref_store.h"
#include "engine/serialization/base64.h"
#include "game/data/best_results.h"
#include "game/data/csv_rules.h"
#include "game/data/data_folder_changes.h"
#include "game/songimport/desktop/song_decode.h"
#include "game/songimport/song_import_error.h"
#include "game/framework/savedata/data_conver.h"
#include "game/songimport/song_library.h"
#include "game/support/game_runtime.h"
#include "game/support/song_files.h"

namespace songimport {
namespace {

namespace fs = std::filesystem;

struct Stopped {};  // raised by a test to stop an install as a kill would

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "(missing)";
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class SongLibraryTest : public ::testing::Test {
protected:
  // The data folder sits inside a folder of the test's own, so that files beside it can be
  // watched.
  testing_support::ScratchFolder scratch{"library"};
  fs::path data = scratch.Path() / "data";
  SongLibrary library{testing_support::GamePaths(data)};

  void SetUp() override {
    library.durable = false;
    fs::create_directories(data);
  }
  // Installs `name` with every file saying `version`.
  int Install(const std::string& name, const std::string& version, const std::string& extension = ".ogg") {
    const auto staged = library.MakeStaging() / ("song" + extension);
    std::ofstream(staged, std::ios::binary) << "song " << version;
    return library.Install(name, staged, "road " + version, "cubes " + version);
  }
  // What the game would read for imported song `name`: its song, road and cube files.
  std::string Level(const std::string& name) const {
    const LevelRow row = SongLibrary::RowFor(name);
    return Read(data / "Music" / "BGM" / (row.musicName + ".ogg")) + "|" + Read(data / (row.roadName + ".csv")) +
           "|" + Read(data / (row.songName + ".csv"));
  }
  // The song names of the data folder's listing, as the game would read them at its next start
  // (which first finishes a change an import committed).
  std::vector<std::string> ListedAtTheNextStart() const {
    EXPECT_EQ(DataFolderChanges::FinishCommitted(data), std::vector<std::string>{});
    std::vector<std::string> names;
    const std::string text = Read(data / "LevelData.csv");
    if (text == "(missing)") return names;
    for (const Csv::Row& row : Csv::CutRows(text)) names.push_back(Csv::RowReader("LevelData.csv", row).Text(2, "songName"));
    return names;
  }
  std::vector<std::string> Shipped() const {
    std::vector<std::string> names;
    for (const LevelRow& row : library.Shipped()) names.push_back(row.songName);
    return names;
  }
  std::vector<std::string> ShippedAnd(const std::vector<std::string>& imported) const {
    std::vector<std::string> names = Shipped();
    names.insert(names.end(), imported.begin(), imported.end());
    return names;
  }
  std::set<std::string> Files() const {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(data))
      if (!e.is_directory()) out.insert(fs::relative(e.path(), data).string());
    return out;
  }
  // The steps an install or removal takes, in order.
  std::vector<std::string> StepsOf(const std::function<void()>& run) {
    std::vector<std::string> steps;
    library.beforeStep = [&](const char* s) { steps.push_back(s); };
    run();
    library.beforeStep = nullptr;
    return steps;
  }
  void Damage(const std::string& listing) {
    if (listing == "(missing)") fs::remove(data / "LevelData.csv");
    else std::ofstream(data / "LevelData.csv", std::ios::binary | std::ios::trunc) << listing;
  }
};

TEST_F(SongLibraryTest, ListsTheShippedLevelsThenTheImportedOnesAndReplacesInPlace) {
  EXPECT_EQ(Install("First", "1"), 4);
  EXPECT_EQ(Install("Second", "1"), 5);
  EXPECT_EQ(Install("First", "2"), 4) << "a song installed again keeps its level";
  const std::vector<LevelRow> rows = library.Listing();
  ASSERT_EQ(rows.size(), 5u);
  const std::vector<LevelRow> shipped = library.Shipped();
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(rows[i].songName, shipped[i].songName);
  EXPECT_EQ(rows[3].songName, "First");
  EXPECT_EQ(rows[3].roadName, "First road");
  EXPECT_EQ(rows[3].musicName, "First");
  EXPECT_EQ(library.ImportedNames(), (std::vector<std::string>{"First", "Second"}));
  EXPECT_EQ(Level("First"), "song 2|road 2|cubes 2");
  EXPECT_EQ(Read(data / "LevelData.csv").substr(0, 34), "level,roadName,songName,musicName\n");
  EXPECT_NE(Read(data / "LevelData.csv").find("\n5,Second road,Second,Second\n"), std::string::npos);
}

// A kill is a stop before any step. Before the change stands the old state is whole; from
// then on the new one is, once the game's next start (or the next import) has finished it.
TEST_F(SongLibraryTest, AnInstallOrRemovalStoppedAtAnyStepLeavesTheOldLevelOrTheNewOneWhole) {
  struct Case {
    const char* what;
    bool installedBefore;  // "Song" version 1 is there first
    bool removing;         // the work stopped: installing version 2, or removing "Song"
  };
  const Case cases[] = {{"a new song", false, false}, {"a replacement", true, false}, {"a removal", true, true}};
  for (const Case& c : cases) {
    auto setUp = [&] {
      fs::remove_all(data);
      fs::create_directories(data);
      Install("Kept", "0");
      if (c.installedBefore) Install("Song", "1");
    };
    auto work = [&] {
      if (c.removing) library.Remove("Song");
      else Install("Song", "2");
    };
    setUp();
    const std::vector<std::string> steps = StepsOf(work);
    ASSERT_GE(steps.size(), 5u) << c.what;
    bool stands = false;  // the step stopped at comes after the commit
    for (const std::string& stop : steps) {
      SCOPED_TRACE(std::string(c.what) + ", stopped before " + stop);
      setUp();
      library.beforeStep = [&](const char* s) {
        if (s == stop) throw Stopped{};
      };
      EXPECT_THROW(work(), Stopped);
      library.beforeStep = nullptr;
      const std::vector<std::string> listed = ListedAtTheNextStart();
      const bool old = !stands;
      const bool there = old ? c.installedBefore : !c.removing;
      if (there) {
        EXPECT_EQ(listed, ShippedAnd({"Kept", "Song"}));
        EXPECT_EQ(Level("Song"), old ? "song 1|road 1|cubes 1" : "song 2|road 2|cubes 2");
      } else {
        EXPECT_EQ(listed, ShippedAnd({"Kept"}));
        EXPECT_EQ(Level("Song"), "(missing)|(missing)|(missing)");
      }
      EXPECT_EQ(Level("Kept"), "song 0|road 0|cubes 0");
      // The next import clears what the stopped one left.
      library.Tidy();
      Install("Other", "3");
      library.Remove("Other");
      for (const std::string& f : Files())
        EXPECT_TRUE(f == "LevelData.csv" || f.find("Song") != std::string::npos || f.find("Kept") != std::string::npos)
            << "left over: " << f;
      stands = stands || stop == "commit";
    }
  }
}

// What interrupted imports left, the earlier version's temporary files among them (it left
// "LevelData.csv.import-tmp-old" when killed before unlisting a replaced level), goes with the
// next import's tidying; the player's own files and folders stay.
TEST_F(SongLibraryTest, TidyingRemovesWhatStoppedImportsOfEveryVersionLeft) {
  Install("Mine", "1");
  fs::create_directories(data / ".import-staging-1" / "Music" / "BGM");
  const std::set<std::string> before = Files();
  for (const char* left : {"LevelData.csv.import-tmp-old", "LevelData.csv.import-tmp", "Mine road.csv.import-tmp",
                           "Music/BGM/Mine.ogg.import-tmp", ".import-staging-1/Music/BGM/Mine.ogg",
                           ".import-staging-1/LevelData.csv"})
    std::ofstream(data / left) << "left";
  fs::create_directories(data / "Kept.import-tmp");  // not a file an import writes
  std::ofstream(data / "Kept.import-tmp" / "inside") << "kept";
  library.Tidy();
  std::set<std::string> after = Files();
  EXPECT_EQ(after.erase("Kept.import-tmp/inside"), 1u);
  EXPECT_EQ(after, before);
  EXPECT_FALSE(fs::exists(data / ".import-staging-1"));
  EXPECT_EQ(Level("Mine"), "song 1|road 1|cubes 1");
}

TEST_F(SongLibraryTest, RemovingTakesTheRowAndFilesOut) {
  Install("Kept", "1");
  Install("Gone", "1");
  library.Remove("Gone");
  EXPECT_EQ(library.ImportedNames(), std::vector<std::string>{"Kept"});
  EXPECT_EQ(Level("Gone"), "(missing)|(missing)|(missing)");
  library.Remove("Kept");
  EXPECT_FALSE(fs::exists(data / "LevelData.csv")) << "with nothing imported the game reads the shipped listing again";
  try {
    library.Remove("Kept");
    ADD_FAILURE() << "removed twice";
  } catch (const SongImportError& e) {
    EXPECT_EQ(std::string(e.what()), "No imported song is named \"Kept\" (none is imported).");
  }
}

// Results of two imported songs and a shipped level, as the save holds them.
std::string StoredBests() {
  BestResults record;
  record.Keep({"Mine", "11111111"}, {900, 9, 9, 100});
  record.Keep({"Mine 2", "22222222"}, {500, 4, 8, 60});
  record.Keep({"Sunrise", ""}, {700, 7, 10, 100});
  return engine::Base64Encode(Vantro::SaveData::DataConver::SerializeToBytes(record));
}

// The levels of the results stored as `text`.
std::vector<std::string> LevelsOf(const std::string& text) {
  const auto bytes = engine::Base64Decode(text);
  if (!bytes) return {"(not Base64)"};
  auto record = std::dynamic_pointer_cast<BestResults>(Vantro::SaveData::DataConver::DeSerializeFromBytes(*bytes));
  if (!record) return {"(not a record)"};
  std::vector<std::string> out;
  for (const auto& [key, best] : record->levels) out.push_back(key);
  return out;
}

TEST_F(SongLibraryTest, RemovingASongTakesItsBestResultsOutOfTheSaveFile) {
  Install("Mine", "1");
  Install("Mine 2", "1");
  {
    engine::PrefStore store(data / "prefs.json");
    store.SetString("BestResults", StoredBests());
    store.SetString("GameData", "left as it is");
    ASSERT_TRUE(store.Save());
  }
  library.Remove("Mine");
  const engine::PrefStore after(data / "prefs.json");
  EXPECT_EQ(LevelsOf(after.GetString("BestResults")), (std::vector<std::string>{"Mine 2,22222222", "Sunrise,"}));
  EXPECT_EQ(after.GetString("GameData"), "left as it is");
  // With no save there is none to change, and none is made.
  fs::remove(data / "prefs.json");
  library.Remove("Mine 2");
  EXPECT_FALSE(fs::exists(data / "prefs.json"));
}

// The page removes a song beside the running game: its record and its store both lose the
// song's results, so the game's next save does not bring them back.
TEST(SongLibraryBeside, ARunningGameLosesTheRemovedSongsResultsFromItsRecordAndItsStore) {
  testing_support::GameRuntime game;
  fs::create_directories(game.DataFolder());
  SongLibrary library{testing_support::GamePaths(game.DataFolder())};
  library.durable = false;
  for (const char* name : {"Mine", "Mine 2"}) {
    const auto staged = library.MakeStaging() / "song.ogg";
    std::ofstream(staged, std::ios::binary) << "song";
    library.Install(name, staged, "road", "cubes");
  }
  game.Runtime().Prefs().SetString("BestResults", StoredBests());
  BestResults::Ins()->Keep({"Mine", "11111111"}, {900, 9, 9, 100});
  BestResults::Ins()->Keep({"Mine 2", "22222222"}, {500, 4, 8, 60});
  library.Remove("Mine");
  EXPECT_EQ(BestResults::Ins()->Find({"Mine", "11111111"}), nullptr);
  EXPECT_NE(BestResults::Ins()->Find({"Mine 2", "22222222"}), nullptr);
  EXPECT_EQ(LevelsOf(game.Runtime().Prefs().GetString("BestResults")),
            (std::vector<std::string>{"Mine 2,22222222", "Sunrise,"}));
  EXPECT_FALSE(fs::exists(game.DataFolder() / "prefs.json")) << "the game's store writes the file itself";
}

// The imported songs are found from their files, so whatever became of the listing, every
// import and removal works, and the listing it writes holds every shipped level and every song.
TEST_F(SongLibraryTest, ADamagedOrLostListingLosesNoLevelAndStopsNoImport) {
  const std::string header = "level,roadName,songName,musicName\n";
  const std::string shippedRows = "1,road1,Sunrise,Sunrise Glide\n2,road2,Neon,Neon Nights\n3,road3,Overdrive,Overdrive\n";
  struct Case {
    const char* what;
    std::string listing;
  };
  const Case cases[] = {
      {"a truncated last row", header + shippedRows + "4,First road,First,First\n5,Second ro"},
      {"a missing column", header + shippedRows + "4,First road,First\n5,Second road,Second,Second\n"},
      {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff,\xfe\n\n,,,", 24)},
      {"a bad level number", header + "x,road1,Sunrise,Sunrise Glide\n"},
      {"an empty file", ""},
      {"the header alone", header},
      {"a shipped row deleted", header + "1,road1,Sunrise,Sunrise Glide\n2,road3,Overdrive,Overdrive\n3,First road,"
                                          "First,First\n4,Second road,Second,Second\n"},
      {"no listing at all", "(missing)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(data);
    fs::create_directories(data);
    Install("First", "1");
    Install("Second", "1");
    Damage(c.listing);
    EXPECT_EQ(library.ImportedNames(), (std::vector<std::string>{"First", "Second"}));
    library.CheckName("First");
    EXPECT_THROW(library.CheckName("Sunrise"), SongImportError);
    EXPECT_EQ(Install("Third", "1"), 6);
    EXPECT_EQ(ListedAtTheNextStart(), ShippedAnd({"First", "Second", "Third"}));
    Damage(c.listing);
    library.Remove("First");
    EXPECT_EQ(ListedAtTheNextStart(), ShippedAnd({"Second", "Third"}));
    EXPECT_EQ(Level("First"), "(missing)|(missing)|(missing)");
    EXPECT_EQ(Level("Second"), "song 1|road 1|cubes 1");
  }
}

// A listing row is the player's text: a removal never builds a path from it. It takes the three
// files an import writes, each a plain file in the data folder, never a folder.
TEST_F(SongLibraryTest, ARemovalTakesTheSongsOwnFilesAndNothingTheListingNames) {
  Install("Mine", "1");
  std::ofstream(scratch.Path() / "victim road.csv") << "beside the data folder";
  fs::create_directories(scratch.Path() / "victim.csv");
  std::ofstream(scratch.Path() / "victim.csv" / "inside") << "a folder beside the data folder";
  fs::create_directories(data / "Music" / "BGM" / "Mine.wav");  // a folder of the player's
  std::ofstream(data / "Music" / "BGM" / "Mine.wav" / "take") << "kept";
  std::ofstream(data / "LevelData.csv", std::ios::app) << "5,../victim road,../victim,../victim\n"
                                                       << "6,Music/../../victim road,x,y\n";
  for (const char* hostile : {"../victim", "Music/../../victim", "x"}) {
    SCOPED_TRACE(hostile);
    EXPECT_THROW(library.Remove(hostile), SongImportError);
  }
  library.Remove("Mine");
  EXPECT_EQ(Read(scratch.Path() / "victim road.csv"), "beside the data folder");
  EXPECT_EQ(Read(scratch.Path() / "victim.csv" / "inside"), "a folder beside the data folder");
  EXPECT_EQ(Read(data / "Music" / "BGM" / "Mine.wav" / "take"), "kept");
  EXPECT_EQ(Level("Mine"), "(missing)|(missing)|(missing)");
}

TEST(SongName, MakesNamesFitForFilesAndTheTable) {
  struct Case {
    const char* wanted;
    const char* name;
  };
  const Case cases[] = {
      {"My Song", "My Song"},
      {"a,b/c\\d", "a b c d"},
      {"  ..hidden  file ", "hidden file"},
      {"tab\there", "tab here"},
      {"Café del Mar", "Café del Mar"},
  };
  for (const Case& c : cases) EXPECT_EQ(SongName(c.wanted), c.name) << c.wanted;
  EXPECT_EQ(SongName(std::string(100, 'x')).size(), 60u);
  EXPECT_EQ(SongName(std::string(59, 'x') + "é").size(), 59u) << "a cut never splits a character";
  for (const char* bad : {"", "   ", "...", ",/"}) EXPECT_THROW(SongName(bad), SongImportError) << bad;
}

TEST_F(SongLibraryTest, NamesOfOtherLevelsFilesAreRefused) {
  Install("Mine", "1");
  for (const char* taken : {"Sunrise", "sunrise glide", "LevelData", "characterdata", "Mine road"})
    EXPECT_THROW(library.CheckName(taken), SongImportError) << taken;
  EXPECT_NO_THROW(library.CheckName("Mine")) << "its own name: installing it again replaces it";
  EXPECT_NO_THROW(library.CheckName("Sunrise 2"));
}

// A song stored as WAV (the browser's) replaces one stored as Ogg Vorbis, which the game would
// otherwise find first, and the other way round; removing takes either.
TEST_F(SongLibraryTest, ASongInTheOtherFormatIsReplacedAndRemoved) {
  const std::string ogg = "Music/BGM/Mine.ogg", wav = "Music/BGM/Mine.wav";
  Install("Mine", "1");
  EXPECT_EQ(Install("Mine", "2", ".wav"), 4);
  EXPECT_TRUE(Files().count(wav));
  EXPECT_FALSE(Files().count(ogg));
  Install("Mine", "3", ".ogg");
  EXPECT_TRUE(Files().count(ogg));
  EXPECT_FALSE(Files().count(wav));
  Install("Mine", "4", ".wav");
  library.Remove("Mine");
  EXPECT_FALSE(Files().count(wav));
}

// Where the player cannot type a name (a file picked in the browser), a taken one gets a number.
TEST_F(SongLibraryTest, AFreeNameIsTheWantedOneOrItWithANumber) {
  Install("Mine", "1");
  Install("Sunrise 2", "1");
  EXPECT_EQ(library.FreeName("New Tune"), "New Tune");
  EXPECT_EQ(library.FreeName("Mine"), "Mine") << "an imported song's own name replaces it";
  EXPECT_EQ(library.FreeName("Sunrise"), "Sunrise 2") << "an imported song of that name is replaced";
  EXPECT_EQ(library.FreeName("Neon, Nights"), "Neon Nights 2") << "made fit, then numbered";
  EXPECT_EQ(library.FreeName("Mine road"), "Mine road 2");
  EXPECT_THROW(library.FreeName("..."), SongImportError) << "nothing usable is left";
}

}  // namespace
}  // namespace songimport
