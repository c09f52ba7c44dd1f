// The best results per level: the medals by the share of pickups, each best raised on its own,
// a level known by its song and its tables (not its number), a song's results forgotten with
// it, and the record read back from its stream as it was written.
#include <gtest/gtest.h>

#include <filesystem>  // the data folder
#include <fstream>     // its tables
#include <string>      // keys
#include <vector>      // cases

#include "engine/serialization/nrbf.h"            // a stream of members by hand
#include "game/data/best_results.h"               // under test
#include "game/data/level_key.h"
#include "game/framework/savedata/data_conver.h"  // the record stream
#include "game/support/song_files.h"              // a scratch folder

namespace best_results_test {
namespace fs = std::filesystem;

TEST(Medals, GoByTheShareOfTheLevelsPickupsCollected) {
  struct Case {
    int pickups, total;
    Medal medal;
  };
  const std::vector<Case> cases = {
      {0, 0, Medal::None},     {3, 0, Medal::None},     {0, 10, Medal::None},   {4, 10, Medal::None},
      {5, 10, Medal::Bronze},  {1, 2, Medal::Bronze},   {1, 3, Medal::None},    {2, 3, Medal::Bronze},
      {7, 9, Medal::Bronze},   {79, 100, Medal::Bronze}, {80, 100, Medal::Silver}, {4, 5, Medal::Silver},
      {86, 87, Medal::Silver}, {87, 87, Medal::Gold},   {1, 1, Medal::Gold},    {99, 100, Medal::Silver},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pickups) + " of " + std::to_string(c.total));
    EXPECT_EQ(MedalFor(c.pickups, c.total), c.medal);
  }
  EXPECT_STREQ(MedalName(Medal::Gold), "GOLD");
  EXPECT_STREQ(MedalName(Medal::None), "");
}

// Runs of one level in turn: each best goes up on its own, and only a run above it beats it.
TEST(BestResultsKeep, RaisesEachBestOnItsOwnAndOnlyWhenARunIsAboveIt) {
  struct Step {
    const char* what;
    RunScore run;
    bool score, pickups, percent;  // beaten
    LevelBest after;
  };
  const std::vector<Step> steps = {
      {"a first run", {300, 5, 10, 40}, true, true, true, {300, 5, 10, 40}},
      {"a worse run", {200, 3, 10, 30}, false, false, false, {300, 5, 10, 40}},
      {"the same again", {300, 5, 10, 40}, false, false, false, {300, 5, 10, 40}},
      {"further only", {100, 2, 10, 55}, false, false, true, {300, 5, 10, 55}},
      {"more pickups only", {0, 6, 10, 10}, false, true, false, {300, 6, 10, 55}},
      {"a better score only", {301, 0, 10, 0}, true, false, false, {301, 6, 10, 55}},
  };
  BestResults record;
  const LevelKey level{"Sunrise", ""};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    const BestsBeaten beaten = record.Keep(level, s.run);
    EXPECT_EQ(beaten.score, s.score);
    EXPECT_EQ(beaten.pickups, s.pickups);
    EXPECT_EQ(beaten.percent, s.percent);
    EXPECT_EQ(beaten.Any(), s.score || s.pickups || s.percent);
    ASSERT_NE(record.Find(level), nullptr);
    EXPECT_EQ(*record.Find(level), s.after);
  }
  // A first run that reached nothing beats nothing, and still knows the level's pickups.
  const BestsBeaten nothing = record.Keep({"Neon", ""}, {0, 0, 12, 0});
  EXPECT_FALSE(nothing.Any());
  EXPECT_EQ(*record.Find({"Neon", ""}), (LevelBest{0, 0, 12, 0}));
}

TEST(BestResultsKeep, ASongLaidAgainStartsAfreshAndForgettingTakesOnlyThatSong) {
  BestResults record;
  record.Keep({"Mine", "11111111"}, {900, 9, 9, 100});
  record.Keep({"Mine 2", "22222222"}, {500, 4, 8, 60});
  record.Keep({"Sunrise", ""}, {700, 7, 10, 100});
  // "Mine" laid again (its tables differ): a new level with no best; the old one goes.
  EXPECT_EQ(record.Find({"Mine", "33333333"}), nullptr);
  EXPECT_TRUE(record.Keep({"Mine", "33333333"}, {100, 1, 9, 10}).Any());
  EXPECT_EQ(record.Find({"Mine", "11111111"}), nullptr);
  EXPECT_EQ(*record.Find({"Mine", "33333333"}), (LevelBest{100, 1, 9, 10}));
  EXPECT_EQ(record.levels.size(), 3u);

  EXPECT_TRUE(record.Forget("Mine"));
  EXPECT_EQ(record.Find({"Mine", "33333333"}), nullptr);
  EXPECT_NE(record.Find({"Mine 2", "22222222"}), nullptr) << "a song whose name starts the same stays";
  EXPECT_NE(record.Find({"Sunrise", ""}), nullptr);
  EXPECT_FALSE(record.Forget("Mine"));
  EXPECT_FALSE(record.Forget("Min"));
}

TEST(BestResultsStream, ComesBackAsItWasWrittenAndLeavesOutMembersItDoesNotKnow) {
  BestResults record;
  record.Keep({"Sunrise", ""}, {4350, 87, 87, 100});
  record.Keep({"Ça va #2", "0badf00d"}, {50, 1, 3, 12});
  const auto bytes = Vantro::SaveData::DataConver::SerializeToBytes(record);
  auto back = std::dynamic_pointer_cast<BestResults>(Vantro::SaveData::DataConver::DeSerializeFromBytes(bytes));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(*back->Find({"Sunrise", ""}), (LevelBest{4350, 87, 87, 100}));
  EXPECT_EQ(*back->Find({"Ça va #2", "0badf00d"}), (LevelBest{50, 1, 3, 12}));

  // Written by another version: a member it added, one of another kind, one without a level,
  // and a level missing a member (read as 0).
  using engine::nrbf::Member;
  using engine::nrbf::PrimitiveType;
  const std::vector<uint8_t> other = engine::nrbf::Write(
      {"Beatskate, Version=1.3.0.0, Culture=neutral, PublicKeyToken=null", "BestResults",
       {Member{"Neon,,score", PrimitiveType::Int32, 800}, Member{"Neon,,pickups", PrimitiveType::Int32, 6},
        Member{"Neon,,percent", PrimitiveType::Int32, 90}, Member{"Neon,,stars", PrimitiveType::Int32, 3},
        Member{"Neon,,total", PrimitiveType::Boolean, true}, Member{"score", PrimitiveType::Int32, 5},
        Member{"Neon,score", PrimitiveType::Int32, 5}}});
  auto read = std::dynamic_pointer_cast<BestResults>(Vantro::SaveData::DataConver::DeSerializeFromBytes(other));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->levels.size(), 1u);
  EXPECT_EQ(*read->Find({"Neon", ""}), (LevelBest{800, 6, 0, 90}));
}

// A level is its song and, for tables in the data folder, those tables: the same number with
// another song or other tables is another level; the same tables again are the same level.
TEST(LevelKeys, AreTheSongAndTheTablesInTheDataFolderNotTheLevelNumber) {
  testing_support::ScratchFolder scratch("level_keys");
  const fs::path data = scratch.Path();
  auto put = [&](const std::string& file, const std::string& text) { std::ofstream(data / file, std::ios::binary) << text; };
  const LevelInfo sunrise{1, "road1", "Sunrise", "Sunrise Glide", {}};
  const LevelInfo mine{4, "Mine road", "Mine", "Mine", {}};
  const LevelInfo yours{4, "Yours road", "Yours", "Yours", {}};

  EXPECT_EQ(KeyOfLevel(sunrise, data), (LevelKey{"Sunrise", ""})) << "a shipped level: its name alone";
  put("Mine road.csv", "road A");
  put("Mine.csv", "cubes A");
  const LevelKey first = KeyOfLevel(mine, data);
  EXPECT_EQ(first.song, "Mine");
  EXPECT_EQ(first.tables.size(), 8u);
  EXPECT_EQ(KeyOfLevel(mine, data), first) << "read again";
  put("Mine.csv", "cubes B");
  EXPECT_NE(KeyOfLevel(mine, data), first) << "laid again";
  put("Mine road.csv", "road Ac");
  put("Mine.csv", "ubes A");
  EXPECT_NE(KeyOfLevel(mine, data), first) << "bytes moved from one table to the other";
  put("Mine road.csv", "road A");
  put("Mine.csv", "cubes A");
  EXPECT_EQ(KeyOfLevel(mine, data), first) << "the same tables again";
  put("Yours road.csv", "road A");
  put("Yours.csv", "cubes A");
  EXPECT_NE(KeyOfLevel(yours, data), first) << "another song at level 4, even with the same tables";
  EXPECT_NE(TablesHash("a"), TablesHash("b"));
}

}  // namespace best_results_test
