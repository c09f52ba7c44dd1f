// The save registry: the records (the framework's three and the game's best results) load at start, save together and survive a restart.
#include <gtest/gtest.h>  // tests

#include "engine/core/errors.h"                    // DuplicateKeyError
#include "engine/core/log.h"                       // "has data"
#include "engine/prefs/pref_store.h"               // stored entries
#include "game/data/best_results.h"                // the game's own record
#include "game/framework/savedata/data_conver.h"   // storing a mismatched record
#include "game/framework/savedata/data_manager.h"  // under test
#include "game/framework/savedata/game_data.h"     // records
#include "game/framework/savedata/model_data.h"
#include "game/framework/savedata/player_data.h"
#include "game/support/game_runtime.h"                  // engine and data folder

namespace {
using Vantro::SaveData::DataManager;
using Vantro::SaveData::ModelData;

class DataManagerTest : public ::testing::Test {
protected:
  // A start of the game: a fresh process state over the same data folder.
  void Start() {
    GameData::set_Ins(std::make_shared<GameData>());
    PlayerData::set_Ins(std::make_shared<PlayerData>());
    ModelData::set_Ins(std::make_shared<ModelData>());
    BestResults::set_Ins(std::make_shared<BestResults>());
    DataManager::ins()->DataInit();
  }
  testing_support::GameRuntime rt;
};

TEST_F(DataManagerTest, FirstStartHasInitialValuesAndNoLog) {
  engine::LogCapture log;
  Start();
  EXPECT_EQ(GameData::Ins()->Level, 1);
  EXPECT_EQ(PlayerData::Ins()->Coin, 0);
  EXPECT_EQ(PlayerData::Ins()->CarIndex, 1);
  EXPECT_EQ(ModelData::Ins()->Count, 0);
  EXPECT_TRUE(log.Lines().empty());
  std::vector<std::string> keys;
  for (auto& [k, h] : DataManager::ins()->DataDic) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"GameData", "PlayerData", "ModelData", "BestResults"}));
  EXPECT_TRUE(BestResults::Ins()->levels.empty());
  EXPECT_EQ(rt.Scene().FindNode("DataManager"), DataManager::ins()->GetNode());
}

TEST_F(DataManagerTest, SavedRecordsComeBackAfterARestart) {
  Start();
  GameData::Ins()->Level = 2;
  PlayerData::Ins()->Coin = 30;
  ModelData::Ins()->Count = 5;
  BestResults::Ins()->Keep({"Mine", "0badf00d"}, {400, 7, 9, 64});
  DataManager::ins()->SaveAll();
  EXPECT_EQ(rt.Runtime().Prefs().Keys(),
            (std::vector<std::string>{"BestResults", "GameData", "ModelData", "PlayerData"}));
  rt.Restart();
  engine::LogCapture log;
  Start();
  EXPECT_EQ(GameData::Ins()->Level, 2);
  EXPECT_EQ(PlayerData::Ins()->Coin, 30);
  EXPECT_EQ(ModelData::Ins()->Count, 5);
  ASSERT_NE(BestResults::Ins()->Find({"Mine", "0badf00d"}), nullptr);
  EXPECT_EQ(*BestResults::Ins()->Find({"Mine", "0badf00d"}), (LevelBest{400, 7, 9, 64}));
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"has data"}));
  EXPECT_THROW(DataManager::ins()->AddDataDic(), engine::DuplicateKeyError);  // once per process
}

TEST_F(DataManagerTest, SaveDataWritesOnlyTheNamedRecord) {
  Start();
  DataManager::ins()->SaveData("PlayerData");
  EXPECT_EQ(rt.Runtime().Prefs().Keys(), (std::vector<std::string>{"PlayerData"}));
  DataManager::ins()->SaveData("playerdata");
  DataManager::ins()->SaveData("Nope");
  EXPECT_EQ(rt.Runtime().Prefs().Keys(), (std::vector<std::string>{"PlayerData"}));
}

TEST_F(DataManagerTest, DebugLevelOverridesWhatIsStoredOnlyWhileTheSwitchIsOn) {
  Start();
  GameData::Ins()->Level = 2;
  DataManager::ins()->SaveAll();
  rt.Restart();
  rt.SetDebug(false, 3);
  Start();
  EXPECT_EQ(GameData::Ins()->Level, 2);  // switch off: the level field changes nothing
  rt.Restart();
  rt.SetDebug(true, 3);
  Start();
  EXPECT_EQ(GameData::Ins()->Level, 3);
  DataManager::ins()->SaveAll();
  rt.SetDebug(false, 1);
  rt.Restart();
  Start();
  EXPECT_EQ(GameData::Ins()->Level, 3);  // the next save stored the debug level
}

TEST_F(DataManagerTest, ARecordOfAnotherClassUnderAKeyKeepsTheCurrentOne) {
  PlayerData p;
  p.Coin = 99;
  Vantro::SaveData::DataConver::SaveToPlayerPrefs(p, "GameData");
  // Not a fresh record made because the slot was emptied: the very one that was current.
  auto current = std::make_shared<GameData>();
  current->Level = 2;
  GameData::set_Ins(current);
  DataManager::ins()->DataInit();
  EXPECT_EQ(GameData::Ins(), current);
  EXPECT_EQ(GameData::Ins()->Level, 2);
}

TEST_F(DataManagerTest, AddLevelCyclesOneToThree) {
  for (auto [from, to] : {std::pair{1, 2}, {2, 3}, {3, 1}, {7, 1}, {0, 1}}) {
    GameData g;
    g.Level = from;
    g.AddLevel();
    EXPECT_EQ(g.Level, to) << from;
  }
}

}  // namespace
