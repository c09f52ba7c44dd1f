// The level listing as the game reads it from the data folder: a readable copy replaces the
// shipped one; one that cannot be read is set aside with one line and the game starts on the
// shipped levels (read again while the game runs, it raises instead and nothing changes); a
// change an import committed before it was killed is finished first, one never committed is
// not seen, and a list of changes naming a path outside the folder is not followed.
#include <filesystem>  // the data folder
#include <fstream>     // its files
#include <sstream>     // file text
#include <string>      // texts
#include <vector>      // rows

#include <gtest/gtest.h>  // tests

#include "engine/core/errors.h"             // the error raised
#include "engine/core/log.h"                // the line said
#include "game/data/data_folder_changes.h"  // an import's change
#include "game/data/level_data.h"           // under test
#include "game/support/game_runtime.h"      // a running engine

namespace DataFolderChanges {
namespace {

namespace fs = std::filesystem;

std::string TextOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "(missing)";
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class LevelListingTest : public ::testing::Test {
protected:
  void SetUp() override { fs::create_directories(game.DataFolder()); }
  void Put(const std::string& name, const std::string& text) {
    std::ofstream(game.DataFolder() / name, std::ios::binary | std::ios::trunc) << text;
  }
  // The road names of the listing the game reads at its start.
  std::vector<std::string> RoadsAtStart() {
    LevelData levels;
    levels.ReadJsonByCSV();
    std::vector<std::string> roads;
    for (const auto& row : levels.levelList) roads.push_back(row->roadName);
    return roads;
  }
  const std::vector<std::string> shipped = {"road1", "road2", "road3"};  // the fixtures' listing
  const std::string header = "level,roadName,songName,musicName\n";
  testing_support::GameRuntime game;
};

TEST_F(LevelListingTest, AListingThatCannotBeReadIsSetAsideAndTheShippedOneRead) {
  struct Case {
    const char* what;
    std::string text;
    const char* why;  // in the line said
  };
  const Case cases[] = {
      {"a truncated last row", header + "1,road1,cubes1,song1\n2,road2,cub", "column 3 (musicName) is missing"},
      {"a missing column", header + "1,road1,cubes1\n", "LevelData.csv:2: column 3 (musicName) is missing"},
      {"garbage", std::string("\x7f" "ELF\x02\x01\n\x01\x00\x00,\x00", 12), "LevelData.csv:2: column 0 (level)"},
      {"a bad level number", header + "one,road1,cubes1,song1\n", "LevelData.csv:2: column 0 (level)"},
      {"an empty file", "", "LevelData.csv lists no level"},
      {"the header alone", header, "LevelData.csv lists no level"},
  };
  int asides = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put("LevelData.csv", c.text);
    {
      LevelData levels;
      EXPECT_THROW(levels.ReadListingOrRaise(), engine::Error) << "read again while the game runs";
      EXPECT_TRUE(levels.levelList.empty());
      EXPECT_EQ(TextOf(game.DataFolder() / "LevelData.csv"), c.text) << "left as it was";
    }
    engine::LogCapture log;
    EXPECT_EQ(RoadsAtStart(), shipped);
    const std::string aside = (game.DataFolder() / "LevelData.csv.corrupt").string() +
                              (asides ? "-" + std::to_string(asides) : std::string());
    ++asides;
    ASSERT_EQ(log.Errors().size(), 1u);
    const std::string line = log.Errors()[0];
    EXPECT_NE(line.find((game.DataFolder() / "LevelData.csv").string() + " cannot be read ("), std::string::npos) << line;
    EXPECT_NE(line.find(c.why), std::string::npos) << line;
    EXPECT_NE(line.find("moved it to " + aside + "; the game starts on its shipped levels"), std::string::npos) << line;
    EXPECT_EQ(TextOf(aside), c.text);
    EXPECT_FALSE(fs::exists(game.DataFolder() / "LevelData.csv"));
  }
}

TEST_F(LevelListingTest, AReadableListingReplacesTheShippedOneAsItIs) {
  Put("LevelData.csv", header + "1,road1,cubes1,song1\n2,road3,cubes3,song3\n3,mine,mine,mine\n");
  engine::LogCapture log;
  EXPECT_EQ(RoadsAtStart(), (std::vector<std::string>{"road1", "road3", "mine"}));
  EXPECT_TRUE(log.Errors().empty());
  fs::remove(game.DataFolder() / "LevelData.csv");
  EXPECT_EQ(RoadsAtStart(), shipped);
}

TEST_F(LevelListingTest, AChangeAnImportCommittedIsFinishedFirstAndOneNeverCommittedIsNotSeen) {
  Put("LevelData.csv", header + "1,road1,cubes1,song1\n");
  {
    ChangeSet stopped(game.DataFolder(), false);  // killed before its commit
    stopped.Put("LevelData.csv", header + "1,never,never,never\n", "listing");
  }
  EXPECT_EQ(RoadsAtStart(), std::vector<std::string>{"road1"});
  ChangeSet committed(game.DataFolder(), false);  // killed after it
  fs::create_directories(game.DataFolder() / "Music" / "BGM");
  Put("Music/BGM/old.ogg", "old song");
  committed.Put("Music/BGM/new.ogg", "new song", "song");
  committed.Remove("Music/BGM/old.ogg", "old song");
  committed.Put("LevelData.csv", header + "1,road1,cubes1,song1\n2,new,new,new\n", "listing");
  committed.Commit();
  EXPECT_EQ(RoadsAtStart(), (std::vector<std::string>{"road1", "new"}));
  EXPECT_EQ(TextOf(game.DataFolder() / "Music/BGM/new.ogg"), "new song");
  EXPECT_FALSE(fs::exists(game.DataFolder() / "Music/BGM/old.ogg"));
  EXPECT_NO_THROW(committed.Finish()) << "finished twice: the second finds everything in place";
  EXPECT_EQ(TextOf(game.DataFolder() / "Music/BGM/new.ogg"), "new song");
  // The stopped set's file stays until the next import, which alone may remove it.
  auto changeFiles = [&] {
    std::vector<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(game.DataFolder()))
      if (e.path().filename().string().find(".import-") != std::string::npos) found.push_back(e.path().filename().string());
    return found;
  };
  ASSERT_EQ(changeFiles().size(), 1u);
  EXPECT_EQ(changeFiles()[0].rfind("LevelData.csv.import-new-", 0), 0u);
  RemoveUncommitted(game.DataFolder(), {"Music/BGM"});
  EXPECT_EQ(changeFiles(), std::vector<std::string>{});
  EXPECT_EQ(RoadsAtStart(), (std::vector<std::string>{"road1", "new"}));
}

// The list of changes is a file of the data folder like any other: one naming a path outside
// it, or a folder to remove, changes nothing there and is kept, and the listing is read.
TEST_F(LevelListingTest, AListOfChangesNamingAPathOutsideTheFolderIsNotFollowed) {
  const fs::path beside = game.DataFolder().parent_path() / (game.DataFolder().filename().string() + "-beside");
  fs::create_directories(beside / "folder");
  std::ofstream(beside / "folder" / "file") << "kept";
  std::ofstream(beside / "file") << "kept";
  fs::create_directories(game.DataFolder() / "Sub");
  const std::string rel = "../" + beside.filename().string();
  Put(".import-commit-1-2", "beatskate data folder changes 1\nremove " + rel + "/file\nremove " + rel +
                                "/folder\nremove Sub\nput " + rel + "/file\nremove /etc/passwd\n");
  Put("LevelData.csv", header + "1,road1,cubes1,song1\n");
  engine::LogCapture log;
  EXPECT_EQ(RoadsAtStart(), std::vector<std::string>{"road1"});
  EXPECT_EQ(log.Errors().size(), 4u) << "one line for each change that is not made";
  EXPECT_EQ(TextOf(beside / "file"), "kept");
  EXPECT_EQ(TextOf(beside / "folder" / "file"), "kept");
  EXPECT_TRUE(fs::is_directory(game.DataFolder() / "Sub"));
  EXPECT_TRUE(fs::exists(game.DataFolder() / ".import-commit-1-2"));
  fs::remove_all(beside);
}

}  // namespace
}  // namespace DataFolderChanges
