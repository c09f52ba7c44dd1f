// The imported songs in the player's data folder: the listing holds the shipped levels then
// the imported ones; installing again replaces; an install or a removal stopped at any step
// leaves the old level or the new one whole, and the next one clears what was left; names
// that would stand for another level's files are refused.
#include <gtest/gtest.h>

#include <fstream>  // staged files
#include <set>      // files left
#include <sstream>  // file text

#include "tools/songimport/song_decode.h"
#include "tools/songimport/song_library.h"
#include "tools/support/song_files.h"

using namespace songimport;

namespace {

struct Stopped {};  // raised by a test to stop an install as a crash would

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "(missing)";
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class SongLibraryTest : public ::testing::Test {
protected:
  testing_support::ScratchFolder data{"library"};
  SongLibrary library{testing_support::GamePaths(data.Path())};

  void SetUp() override { library.durable = false; }
  // Installs `name` with every file saying `version`.
  int Install(const std::string& name, const std::string& version, const std::string& extension = ".ogg") {
    const auto staged = library.MakeStaging() / ("song" + extension);
    std::ofstream(staged, std::ios::binary) << "song " << version;
    return library.Install(name, staged, "road " + version, "cubes " + version);
  }
  // What the game would read for imported song `name`: its song, road and cube files.
  std::string Level(const std::string& name) const {
    const LevelRow row = SongLibrary::RowFor(name);
    return Read(data.Path() / "Music" / "BGM" / (row.musicName + ".ogg")) + "|" +
           Read(data.Path() / (row.roadName + ".csv")) + "|" + Read(data.Path() / (row.songName + ".csv"));
  }
  std::set<std::string> Files() const {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(data.Path()))
      if (!e.is_directory()) out.insert(std::filesystem::relative(e.path(), data.Path()).string());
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
};

}  // namespace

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
  EXPECT_EQ(Read(data.Path() / "LevelData.csv").substr(0, 34), "level,roadName,songName,musicName\n");
  EXPECT_NE(Read(data.Path() / "LevelData.csv").find("\n5,Second road,Second,Second\n"), std::string::npos);
}

TEST_F(SongLibraryTest, AnInstallStoppedAtAnyStepLeavesTheOldLevelOrTheNewOneWhole) {
  for (const bool replacing : {false, true}) {
    testing_support::ScratchFolder probe{"steps"};
    std::vector<std::string> steps;
    {
      SongLibrary dry(testing_support::GamePaths(probe.Path()));
      dry.durable = false;
      auto put = [&](const std::string& v) {
        const auto staged = dry.MakeStaging() / "song.ogg";
        std::ofstream(staged) << v;
        dry.Install("Song", staged, v, v);
      };
      if (replacing) put("1");
      dry.beforeStep = [&](const char* s) { steps.push_back(s); };
      put("2");
    }
    ASSERT_GE(steps.size(), replacing ? 5u : 4u);
    for (const std::string& stop : steps) {
      SCOPED_TRACE((replacing ? "replacing, stopped before " : "stopped before ") + stop);
      std::filesystem::remove_all(data.Path());
      std::filesystem::create_directories(data.Path());
      if (replacing) Install("Song", "1");
      library.beforeStep = [&](const char* s) {
        if (s == stop) throw Stopped{};
      };
      EXPECT_THROW(Install("Song", "2"), Stopped);
      library.beforeStep = nullptr;
      const std::vector<std::string> listed = library.ImportedNames();
      if (!listed.empty()) {
        EXPECT_EQ(listed, std::vector<std::string>{"Song"});
        const std::string level = Level("Song");
        EXPECT_TRUE(level == "song 1|road 1|cubes 1" || level == "song 2|road 2|cubes 2") << level;
      }
      // The next install clears what the stopped one left.
      Install("Other", "3");
      library.Remove("Other");
      for (const std::string& f : Files())
        EXPECT_TRUE(f == "LevelData.csv" || f.find("Song") != std::string::npos) << "left over: " << f;
    }
  }
}

TEST_F(SongLibraryTest, RemovingTakesTheRowAndFilesOutAndStoppingLeavesItWhole) {
  Install("Kept", "1");
  Install("Gone", "1");
  const std::vector<std::string> steps = StepsOf([&] { library.Remove("Gone"); });
  EXPECT_EQ(library.ImportedNames(), std::vector<std::string>{"Kept"});
  EXPECT_EQ(Level("Gone"), "(missing)|(missing)|(missing)");
  for (const std::string& stop : steps) {
    SCOPED_TRACE("stopped before " + stop);
    Install("Gone", "2");
    library.beforeStep = [&](const char* s) {
      if (s == stop) throw Stopped{};
    };
    EXPECT_THROW(library.Remove("Gone"), Stopped);
    library.beforeStep = nullptr;
    const std::vector<std::string> listed = library.ImportedNames();
    if (listed.size() == 2) {
      EXPECT_EQ(Level("Gone"), "song 2|road 2|cubes 2");
    }
    library.Tidy();
    if (library.ImportedNames().size() == 2) library.Remove("Gone");
  }
  library.Remove("Kept");
  EXPECT_FALSE(std::filesystem::exists(data.Path() / "LevelData.csv"))
      << "with nothing imported the game reads the shipped listing again";
  try {
    library.Remove("Kept");
    ADD_FAILURE() << "removed twice";
  } catch (const SongImportError& e) {
    EXPECT_EQ(std::string(e.what()), "No imported song is named \"Kept\" (none is imported).");
  }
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
