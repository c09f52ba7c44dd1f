// The save as the command line shows and clears it: decoded records, the reasons a value is
// not read, and a reset that keeps the old file beside the new start.
#include <filesystem>  // a folder per test
#include <fstream>     // raw files
#include <iterator>    // reading raw files
#include <sstream>     // the report
#include <string>      // texts

#include <unistd.h>  // getpid

#include <gtest/gtest.h>  // tests

#include "engine/prefs/pref_store.h"             // writing the save
#include "engine/serialization/base64.h"         // stored text
#include "engine/serialization/nrbf.h"           // hand-made records
#include "game/framework/savedata/save_tool.h"   // under test

namespace {
namespace fs = std::filesystem;
using engine::nrbf::Member;
using engine::nrbf::PrimitiveType;

// Goes into every hand-made record and is printed back in the report, so the expected text is
// built from this same constant.
const std::string kSaveLibrary = "Beatskate, Version=1.2.0.0, Culture=neutral, PublicKeyToken=null";

// Builds a stored value in two steps: the class name and members become a record stream, then
// Base64 text. The class name is separate from the key the caller stores it under, so a test can
// put one class's record under another's key.
std::string Stored(const std::string& className, std::vector<Member> members) {
  return engine::Base64Encode(engine::nrbf::Write({kSaveLibrary, className, std::move(members)}));
}

// Binary mode and stream-buffer iterators keep every byte, whitespace included, so two equal reads
// mean an unchanged file. A file that cannot be opened reads as an empty string.
std::string ReadRaw(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SaveToolTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Process id plus test name keeps test programs running at the same time out of each other's
    // folders.
    dir_ = fs::temp_directory_path() / ("save_tool_test-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids get reused, so a folder left by an interrupted run is emptied first; the tests
    // below look at what the folder holds.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Only the path is set. No file exists until a test writes one, which the "No save" cases rely
    // on.
    file_ = dir_ / "prefs.json";
  }
  void TearDown() override { fs::remove_all(dir_); }
  // A wrong exit code fails the test but still returns the text, so the caller's checks on the
  // report run too.
  std::string Show(int expectedCode = 0) {
    std::ostringstream out;
    EXPECT_EQ(Vantro::SaveData::ShowSave(file_, out), expectedCode);
    return out.str();
  }
  fs::path dir_;
  fs::path file_;
};

TEST_F(SaveToolTest, ShowDecodesEveryRecordOrSaysWhyItIsNotRead) {
  {
    engine::PrefStore store(file_);
    store.SetString("GameData", Stored("GameData", {{"Level", PrimitiveType::Int32, 2}}));
    // Bonus is not a field of the class; the report marks it ignored and the record still counts
    // as read back.
    store.SetString("PlayerData", Stored("PlayerData", {{"Coin", PrimitiveType::Int32, 30},
                                                        {"Bonus", PrimitiveType::Int32, 5}}));
    store.SetString("ModelData", Stored("PlayerData", {{"Coin", PrimitiveType::Int32, 1}}));
    store.SetString("Odd", Stored("Nope.Thing", {{"X", PrimitiveType::Int32, 1}}));
    // Right class and field name, but a Boolean where the field holds an Int32.
    store.SetString("Kind", Stored("GameData", {{"Level", PrimitiveType::Boolean, true}}));
    store.SetString("Text", "not base64!");
    // Valid Base64, unlike the value above, but its two bytes are no record stream, so it fails
    // one step later.
    store.SetString("Short", engine::Base64Encode({'h', 'i'}));
    ASSERT_TRUE(store.Save());
  }
  const std::string before = ReadRaw(file_);
  const std::string report = Show();
  // Entries are listed in key order, not the order stored: Kind was set fifth and comes second.
  const std::string expected =
      "Save at " + file_.string() + ": 7 entries\n"
      "GameData\n"
      "  class GameData (library \"" + kSaveLibrary + "\")\n"
      "  Level (Int32) = 2\n"
      "  read back by the game as GameData\n"
      "Kind\n"
      "  class GameData (library \"" + kSaveLibrary + "\")\n"
      "  Level (Boolean) = True  [the field Level holds another kind]\n"
      "  the game does not read it back: the stored Level is of another kind than the field\n"
      "ModelData\n"
      "  class PlayerData (library \"" + kSaveLibrary + "\")\n"
      "  Coin (Int32) = 1\n"
      "  the game does not use it: the key ModelData holds the record of PlayerData\n"
      "Odd\n"
      "  class Nope.Thing (library \"" + kSaveLibrary + "\")\n"
      "  X (Int32) = 1\n"
      "  the game does not read it back: Nope.Thing is not a save record of this game\n"
      "PlayerData\n"
      "  class PlayerData (library \"" + kSaveLibrary + "\")\n"
      "  Coin (Int32) = 30\n"
      "  Bonus (Int32) = 5  [no such saved field: ignored]\n"
      "  read back by the game as PlayerData\n";
  // Only the front of the report is compared whole. Short and Text sort after PlayerData and are
  // searched for separately.
  EXPECT_EQ(report.substr(0, expected.size()), expected);
  // The two values that are no record streams, each with its reason.
  EXPECT_NE(report.find("Short\n  not a record: "), std::string::npos) << report;
  EXPECT_NE(report.find("Text\n  not a record: the value is not Base64 text of a record stream (\"not base64!\")\n"),
            std::string::npos)
      << report;
  EXPECT_EQ(ReadRaw(file_), before);  // looking changes nothing
}

TEST_F(SaveToolTest, ShowOfNoSaveOrACorruptOneChangesNothing) {
  EXPECT_EQ(Show(), "No save at " + file_.string() + "\n");
  // 1e400 is beyond the range of a double (about 1.8e308), so parsing fails on the number although
  // the braces and quotes are well formed. The temporary stream closes at the end of the
  // statement, so the text is on disk before Show reads it.
  std::ofstream(file_) << "{\"format\":\"beatskate-prefs\",\"version\":1,\"values\":{\"GameData\":1e400}}";
  const std::string report = Show(1);
  EXPECT_NE(report.find("is corrupt (not JSON: number overflow"), std::string::npos) << report;
  EXPECT_EQ(fs::directory_iterator(dir_)->path(), file_);  // not set aside by looking
  EXPECT_FALSE(fs::exists(dir_ / "prefs.json.corrupt"));
}

TEST_F(SaveToolTest, ResetMovesTheSaveAsideAndNeverOverwritesAnEarlierOne) {
  std::ostringstream out;
  EXPECT_EQ(Vantro::SaveData::ResetSave(file_, out), 0);
  EXPECT_EQ(out.str(), "No save at " + file_.string() + "; nothing to reset\n");
  // The second round meets the name already taken by the first: "first" stays in prefs.json.reset
  // and "second" goes to prefs.json.reset-1. Neither text is a valid save, so a reset does not
  // depend on the content being readable.
  for (const char* text : {"first", "second"}) {
    std::ofstream(file_) << text;
    std::ostringstream said;
    EXPECT_EQ(Vantro::SaveData::ResetSave(file_, said), 0);
    EXPECT_NE(said.str().find("the next start begins with no save"), std::string::npos) << said.str();
    EXPECT_FALSE(fs::exists(file_));
  }
  EXPECT_EQ(ReadRaw(dir_ / "prefs.json.reset"), "first");
  EXPECT_EQ(ReadRaw(dir_ / "prefs.json.reset-1"), "second");
  EXPECT_TRUE(engine::PrefStore(file_).Keys().empty());  // the next start: no save
}

}  // namespace
