// The level tables: the registry's order, the global tables at start-up, the current level's
// road and cube tables, the persistent copy before the shipped file, and damaged tables.
#include <filesystem>  // persistent copies
#include <fstream>     // writing them
#include <string>      // names
#include <vector>      // key order

#include <gtest/gtest.h>  // tests

#include "engine/core/errors.h"                 // failures
#include "engine/core/log.h"                    // quiet resource lookups
#include "game/data/character_data.h"           // tables
#include "game/data/cube_data.h"
#include "game/data/game_data_manager.h"
#include "game/data/level_data.h"
#include "game/data/road_data.h"
#include "game/data/road_game_object_data.h"
#include "game/framework/savedata/game_data.h"  // the current level
#include "game/support/game_runtime.h"          // a running engine

namespace {

class LevelTablesTest : public ::testing::Test {
protected:
  void SetUp() override {
    GameDataManager::set_ins(nullptr);
    manager = GameDataManager::ins();
  }
  void TearDown() override { GameDataManager::set_ins(nullptr); }
  void Persist(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(game.DataFolder());
    std::ofstream(game.DataFolder() / name, std::ios::binary) << text;
  }
  void SetLevel(int level) { GameData::Ins()->Level = level; }

  testing_support::GameRuntime game;
  std::shared_ptr<GameDataManager> manager;
};

TEST_F(LevelTablesTest, InitMakesEveryTableInRegistrationOrderAndReadsTheGlobalOnes) {
  manager->Init();
  std::vector<std::string> keys;
  for (const auto& e : manager->dataList) keys.push_back(e.first);
  EXPECT_EQ(keys, (std::vector<std::string>{"CharacterData", "CubeData", "LevelData", "RoadData", "RoadGameObjectData"}));
  EXPECT_EQ(manager->Get<LevelData>()->levelList.size(), 3u);
  EXPECT_TRUE(manager->Get<RoadData>()->roadList.empty());
  EXPECT_TRUE(manager->Get<CubeData>()->CubeList.empty());
  auto character = manager->Get<CharacterData>()->GetData();
  EXPECT_EQ(character->name, "Skater");  // from a CR LF file
  EXPECT_EQ(character->hp, 3);
  EXPECT_EQ(character->speed, 0.0f);
  auto kinds = manager->Get<RoadGameObjectData>();
  EXPECT_EQ(kinds->GetInfo("straight")->gameobjectname, "Straight");  // the first of two rows wins
  EXPECT_EQ(kinds->GetInfo("arc")->euler, 90.0f);
  EXPECT_EQ(kinds->GetInfo("Straight"), nullptr);  // exact, case-sensitive
  EXPECT_THROW(kinds->GetObjName("loop"), engine::KeyNotFoundError);
}

TEST_F(LevelTablesTest, LevelTablesFollowTheCurrentLevelRowByPosition) {
  manager->Init();
  auto roads = manager->Get<RoadData>();
  auto cubes = manager->Get<CubeData>();
  roads->ReadJsonByCSV();
  cubes->ReadJsonByCSV();
  ASSERT_EQ(roads->roadList.size(), 3u);
  EXPECT_TRUE(roads->roadList[1]->speedup);
  EXPECT_FALSE(roads->roadList[2]->speedup);  // " FALSE "
  EXPECT_EQ(roads->roadList[2]->length, "2");
  EXPECT_EQ(cubes->CubeList[1]->location, -1.0f);
  EXPECT_EQ(roads->roadList[2]->origin.Where(), "road1.csv:4");  // later faults name the row

  SetLevel(2);  // the second row says level 7: rows are taken by position
  roads->ReadJsonByCSV();
  EXPECT_EQ(roads->roadList.size(), 1u);
  EXPECT_EQ(roads->roadList[0]->lasttime, 2000.0f);

  SetLevel(3);  // after level 1's and 2's tables only level 3's rows are left
  roads->ReadJsonByCSV();
  cubes->ReadJsonByCSV();
  EXPECT_EQ(roads->roadList.size(), 2u);  // last line without a line feed
  EXPECT_TRUE(cubes->CubeList.empty());

  for (int level : {0, 4}) {
    SetLevel(level);
    EXPECT_THROW(roads->ReadJsonByCSV(), engine::IndexOutOfRangeError) << level;
    EXPECT_TRUE(roads->roadList.empty()) << "emptied before failing";
  }
}

TEST_F(LevelTablesTest, PersistentCopyReplacesTheShippedTable) {
  Persist("LevelData.csv", "level,roadName,songName,musicName\n1,mine,mycubes,mysong\n");
  Persist("mine.csv", "h\n0,0,straight,1,0,False,500\n");
  manager->Init();
  auto levels = manager->Get<LevelData>();
  ASSERT_EQ(levels->levelList.size(), 1u);
  EXPECT_EQ(levels->levelList[0]->musicName, "mysong");
  auto roads = manager->Get<RoadData>();
  roads->ReadJsonByCSV();
  ASSERT_EQ(roads->roadList.size(), 1u);
  EXPECT_EQ(roads->roadList[0]->lasttime, 500.0f);
  // mycubes.csv is neither persistent nor shipped: the desktop read fails naming the file.
  try {
    manager->Get<CubeData>()->ReadJsonByCSV();
    ADD_FAILURE() << "a missing shipped table must fail";
  } catch (const engine::IOError& e) {
    EXPECT_NE(std::string(e.what()).find("mycubes.csv"), std::string::npos) << e.what();
  }
}

TEST_F(LevelTablesTest, DamagedRowEndsTheLoadKeepingEarlierRecords) {
  Persist("road1.csv", "h\n0,0,straight,1,0,False,1000\n1,x,straight,1,0,False,1000\n2,0,straight,1,0,False,1000\n");
  manager->Init();
  auto roads = manager->Get<RoadData>();
  try {
    roads->ReadJsonByCSV();
    ADD_FAILURE() << "a damaged row must fail";
  } catch (const engine::FormatError& e) {
    EXPECT_NE(std::string(e.what()).find("road1.csv:3: column 1 (time)"), std::string::npos) << e.what();
  }
  EXPECT_EQ(roads->roadList.size(), 1u);
}

TEST_F(LevelTablesTest, JsonTableReplacesTheListOnlyWhenItExists) {
  manager->Init();
  auto levels = manager->Get<LevelData>();
  levels->ReadJson();  // Data/LevelData exists in the fixtures
  ASSERT_EQ(levels->levelList.size(), 1u);
  EXPECT_EQ(levels->levelList[0]->roadName, "jroad");
  auto kinds = manager->Get<RoadGameObjectData>();
  const auto before = kinds->gameObjectList;
  engine::LogCapture log;
  kinds->ReadJson();  // no Data/RoadGameObjectData: unchanged
  EXPECT_EQ(kinds->gameObjectList, before);
}

}  // namespace
