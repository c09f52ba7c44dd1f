// Single instances: found in the scene, made on a kept node, replaced after destruction;
// setting assets loaded from "Setting/" + class name, retried while missing.
#include <gtest/gtest.h>  // tests

#include <memory>     // the second game's instance, watched
#include <stdexcept>  // a set-aside out of turn

#include "engine/core/log.h"                           // missing-asset line
#include "engine/reflect/class_builder.h"              // fixture registration
#include "game/framework/event/event_manager.h"        // a plain single instance
#include "game/framework/savedata/game_data.h"         // a record under both rewrite holders
#include "game/framework/savedata/singleton_rewrite.h"
#include "game/framework/singleton/debug_setting.h"    // a setting asset
#include "game/framework/singleton/mono_singleton.h"   // under test
#include "game/framework/singleton/process_slots.h"    // setting a game aside
#include "game/framework/singleton/setting_singleton.h"
#include "game/framework/singleton/singleton.h"
#include "support/fixture_types.h"                     // registration hook
#include "game/support/game_runtime.h"                      // scene and assets

namespace {

class ToneManager : public Vantro::Singleton::MonoSingleton<ToneManager> {};
class OtherPlain : public Vantro::Singleton::Singleton<OtherPlain> {};
// No asset exists at "Setting/AbsentSetting".
class AbsentSetting : public Vantro::Singleton::SettingSingleton<AbsentSetting> {};

const bool registeredSingletonFixtures = testing_support::AddRegistration(1, [](engine::TypeRegistry& r) {
  engine::RegisterClass<ToneManager>(r, "ToneManager", "SingletonFixture");
  engine::RegisterClass<AbsentSetting>(r, "AbsentSetting", "SingletonFixture").Factory();
});

TEST(MonoSingleton, FindsTheSceneBehaviourElseMakesAKeptNode) {
  testing_support::GameRuntime rt;
  engine::Node* placed = rt.Scene().CreateNode("Placed");
  ToneManager* inScene = placed->AddBehaviour<ToneManager>();
  EXPECT_EQ(ToneManager::ins(), inScene);
  EXPECT_EQ(rt.Scene().Roots().size(), 1u);  // no node made
  EXPECT_FALSE(rt.Scene().IsKeptAcrossLoads(placed));

  rt.Scene().Destroy(placed);
  ToneManager* made = ToneManager::ins();
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made, inScene);
  EXPECT_EQ(made->GetNode()->Name(), "ToneManager");
  EXPECT_TRUE(rt.Scene().IsKeptAcrossLoads(made->GetNode()));
  EXPECT_EQ(ToneManager::ins(), made);
  rt.Scene().UnloadScene();
  EXPECT_EQ(ToneManager::ins(), made);  // survives a scene switch
}

// Every (class, holder) pair keeps its own slot: setting one never shows through another.
TEST(Singleton, EachClassAndEachHolderHasItsOwnInstance) {
  testing_support::GameRuntime rt;
  using Vantro::Singleton::Singleton;
  using PlainRewrite = Vantro::Singleton::SingletonRewrite<GameData>;
  using RecordRewrite = Vantro::SaveData::SingletonRewrite<GameData>;
  auto manager = Vantro::Event::EventManager::ins();
  EXPECT_EQ(Vantro::Event::EventManager::ins(), manager);  // made once

  auto plain = std::make_shared<OtherPlain>();
  OtherPlain::set_ins(plain);
  auto inPlainRewrite = std::make_shared<GameData>();
  auto inRecordRewrite = std::make_shared<GameData>();
  auto inSingleton = std::make_shared<GameData>();
  PlainRewrite::set_ins(inPlainRewrite);
  RecordRewrite::set_ins(inRecordRewrite);
  Singleton<GameData>::set_ins(inSingleton);
  EXPECT_EQ(OtherPlain::ins(), plain);
  EXPECT_EQ(Vantro::Event::EventManager::ins(), manager);
  EXPECT_EQ(PlainRewrite::ins(), inPlainRewrite);
  EXPECT_EQ(RecordRewrite::ins(), inRecordRewrite);
  EXPECT_EQ(Singleton<GameData>::ins(), inSingleton);
  // A holder emptied makes a new instance of its own on the next read.
  PlainRewrite::set_ins(nullptr);
  EXPECT_NE(PlainRewrite::ins(), nullptr);
  EXPECT_NE(PlainRewrite::ins(), inPlainRewrite);
  EXPECT_EQ(RecordRewrite::ins(), inRecordRewrite);
}

// One reset empties every process-wide slot: what a test leaves behind never reaches the next.
TEST(ProcessSlots, ClearAllEmptiesSingletonsSettingsRecordsAndTheEventTable) {
  std::shared_ptr<Vantro::Event::EventManager> manager;
  std::shared_ptr<DebugSetting> debug;
  {
    testing_support::GameRuntime rt;
    manager = Vantro::Event::EventManager::ins();
    debug = DebugSetting::ins();
    debug->IsOpenDebug = true;
    GameData::Ins()->Level = 3;
    Vantro::Event::EventDispater::dic()["t.Left"];
  }
  testing_support::GameRuntime rt;  // clears at its start
  EXPECT_NE(Vantro::Event::EventManager::ins(), manager);
  EXPECT_EQ(Vantro::Event::EventManager::ins()->DispatcherCount(), 0u);
  EXPECT_NE(DebugSetting::ins(), debug);
  EXPECT_FALSE(DebugSetting::ins()->IsOpenDebug);
  EXPECT_EQ(GameData::Ins()->Level, 1);
  EXPECT_TRUE(Vantro::Event::EventDispater::dic().empty());
}

// A second game in the process (the trial run of an imported song) starts from empty slots and
// leaves the first game's instances as they were, its own ended.
TEST(ProcessSlots, ASetAsideGameGetsItsInstancesBackAndTheSecondGamesAreGone) {
  testing_support::GameRuntime rt;
  const auto manager = Vantro::Event::EventManager::ins();
  GameData::Ins()->Level = 3;
  Vantro::Event::EventDispater::dic()["t.Left"];
  std::weak_ptr<Vantro::Event::EventManager> secondManager;
  {
    Vantro::Singleton::ProcessSlots::Aside aside;
    EXPECT_THROW(Vantro::Singleton::ProcessSlots::SetAside(), std::logic_error) << "one set-aside at a time";
    EXPECT_NE(Vantro::Event::EventManager::ins(), manager);
    secondManager = Vantro::Event::EventManager::ins();
    EXPECT_EQ(GameData::Ins()->Level, 1) << "the second game starts as a fresh one";
    EXPECT_TRUE(Vantro::Event::EventDispater::dic().empty());
    GameData::Ins()->Level = 2;
    DebugSetting::ins();  // a slot first used while the first game is aside
  }
  EXPECT_EQ(Vantro::Event::EventManager::ins(), manager);
  EXPECT_TRUE(secondManager.expired()) << "the second game's instances end";
  EXPECT_EQ(GameData::Ins()->Level, 3);
  EXPECT_EQ(Vantro::Event::EventDispater::dic().size(), 1u);
  EXPECT_THROW(Vantro::Singleton::ProcessSlots::PutBack(), std::logic_error) << "nothing is held now";
}

TEST(SettingSingleton, LoadsByClassNameAndRetriesWhileMissing) {
  testing_support::GameRuntime rt;
  auto debug = DebugSetting::ins();
  ASSERT_TRUE(debug);
  EXPECT_EQ(DebugSetting::ins(), debug);  // loaded once
  engine::LogCapture log;
  EXPECT_EQ(AbsentSetting::ins(), nullptr);
  EXPECT_EQ(AbsentSetting::ins(), nullptr);
  EXPECT_EQ(log.Errors().size(), 2u);  // every read tries again
  AbsentSetting::set_ins(std::make_shared<AbsentSetting>());
  EXPECT_NE(AbsentSetting::ins(), nullptr);
  AbsentSetting::set_ins(nullptr);
}

}  // namespace
