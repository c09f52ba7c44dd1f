// Single instances: found in the scene, made on a kept node, replaced after destruction; one
// per (class, holder) and per runtime, never seen by another runtime; setting assets loaded
// from "Setting/" + class name, retried while missing.
#include <gtest/gtest.h>  // tests

#include <memory>  // the second game's instances, watched

#include "engine/core/log.h"                           // missing-asset line
#include "engine/reflect/class_builder.h"              // fixture registration
#include "game/framework/event/event_manager.h"        // a plain single instance
#include "game/framework/savedata/game_data.h"         // a record under both rewrite holders
#include "game/framework/savedata/singleton_rewrite.h"
#include "game/framework/singleton/debug_setting.h"    // a setting asset
#include "game/framework/singleton/mono_singleton.h"   // under test
#include "game/framework/singleton/setting_singleton.h"
#include "game/framework/singleton/singleton.h"
#include "game/platform/platform_util.h"               // the device's single instance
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

// The single instances are the current runtime's: a second runtime in the process (the trial
// run of an imported song beside the player's game) starts from none of the first one's and
// leaves them as they were; its own end with it.
TEST(SingleInstances, TwoRuntimesNeverSeeEachOthersInstances) {
  testing_support::GameRuntime player;
  const auto manager = Vantro::Event::EventManager::ins();
  const auto debug = DebugSetting::ins();
  debug->Level = 3;
  GameData::Ins()->Level = 3;
  Vantro::Event::EventDispater::dic()["t.Left"];
  ToneManager* tone = ToneManager::ins();
  PlatformUtil* platform = PlatformUtil::getInstance();

  std::weak_ptr<Vantro::Event::EventManager> trialManager;
  std::weak_ptr<DebugSetting> trialDebug;
  std::weak_ptr<GameData> trialRecord;
  {
    testing_support::GameRuntime trial;
    EXPECT_NE(Vantro::Event::EventManager::ins(), manager);
    EXPECT_EQ(Vantro::Event::EventManager::ins()->DispatcherCount(), 0u);
    EXPECT_NE(DebugSetting::ins(), debug) << "a runtime loads its own setting assets";
    EXPECT_EQ(DebugSetting::ins()->Level, 1);
    EXPECT_EQ(GameData::Ins()->Level, 1) << "the second game starts as a fresh one";
    EXPECT_TRUE(Vantro::Event::EventDispater::dic().empty());
    ASSERT_NE(ToneManager::ins(), tone);
    EXPECT_EQ(&ToneManager::ins()->GetNode()->GetScene(), &trial.Scene());
    EXPECT_NE(PlatformUtil::getInstance(), platform);
    PlatformUtil::Use(std::make_unique<PlatformUtil>());  // the trial's quiet device
    GameData::Ins()->Level = 2;
    Vantro::Event::EventDispater::dic()["t.Right"];
    trialManager = Vantro::Event::EventManager::ins();
    trialDebug = DebugSetting::ins();
    trialRecord = GameData::Ins();
  }
  EXPECT_TRUE(trialManager.expired() && trialDebug.expired() && trialRecord.expired())
      << "the second game's instances end with its runtime";
  EXPECT_EQ(Vantro::Event::EventManager::ins(), manager);
  EXPECT_EQ(DebugSetting::ins(), debug);
  EXPECT_EQ(DebugSetting::ins()->Level, 3);
  EXPECT_EQ(GameData::Ins()->Level, 3);
  EXPECT_EQ(Vantro::Event::EventDispater::dic().size(), 1u);
  EXPECT_EQ(Vantro::Event::EventDispater::dic().count(engine::Value("t.Left")), 1u);
  EXPECT_EQ(ToneManager::ins(), tone);
  EXPECT_EQ(PlatformUtil::getInstance(), platform);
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
