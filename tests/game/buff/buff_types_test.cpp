// The buff classes as the type registry and setting files see them.
#include <memory>  // loaded objects
#include <string>  // class names
#include <vector>  // error lines, definition lists

#include <gtest/gtest.h>          // tests
#include <nlohmann/json.hpp>      // setting documents

#include "engine/core/log.h"                    // captured error lines
#include "engine/reflect/type_registry.h"        // class entries
#include "engine/resources/resource_store.h"     // setting files by path
#include "engine/resources/setting_loader.h"     // setting files
#include "game/framework/buff/buff_data.h"       // loaded definition
#include "game/framework/buff/buff_manager.h"    // effect objects by kind
#include "game/framework/buff/buff_setting.h"    // the list asset

namespace Vantro::Buff {
namespace {

TEST(BuffTypes, BuffDataLoadsFromASettingFile) {
  const auto doc = nlohmann::json::parse(R"({"type": "Vantro.Buff.BuffData", "fields": {
      "Name": "Rage", "Type": "AddAttack", "Sign": "DeBuff", "OverlayType": "InstanceOverlay",
      "Series": 7, "ContinueTime": 2.5, "EffectCount": 3, "InstanceCount": 2}})");
  const auto data = std::dynamic_pointer_cast<BuffData>(engine::ReadSetting(doc, {}));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->Name, "Rage");
  EXPECT_EQ(data->Type, BuffType::AddAttack);
  EXPECT_EQ(data->Sign, BuffSign::DeBuff);
  EXPECT_EQ(data->OverlayType, OverlayType::InstanceOverlay);
  EXPECT_EQ(data->Series, 7);
  EXPECT_EQ(data->ContinueTime, 2.5f);
  EXPECT_EQ(data->EffectCount, 3);
  EXPECT_EQ(data->InstanceCount, 2);
  EXPECT_NE(std::dynamic_pointer_cast<BuffSetting>(engine::TypeRegistry::Main().CreateByFullName("Vantro.Buff.BuffSetting")),
            nullptr);
}

TEST(BuffTypes, BuffSettingListsItsDefinitionsFromSettingFiles) {
  const std::string root = BEATSKATE_TEST_FIXTURES "/game/buff/fixtures";
  engine::ResourceStore store(root);
  engine::LogCapture log;
  const auto setting = store.LoadSetting<BuffSetting>("Setting/BuffSetting");
  ASSERT_NE(setting, nullptr);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
  const auto rage = store.LoadSetting<BuffData>("Setting/Buff/Rage");
  const auto heal = store.LoadSetting<BuffData>("Setting/Buff/Heal");
  ASSERT_TRUE(rage && heal);
  EXPECT_EQ(setting->BuffDatas, (std::vector<std::shared_ptr<BuffData>>{rage, heal, rage}));  // one instance per file
  EXPECT_EQ(rage->Type, BuffType::AddAttack);
  EXPECT_EQ(rage->EffectCount, 3);
  EXPECT_EQ(heal->Series, 2);
  EXPECT_EQ(heal->ContinueTime, 1.5f);

  // An entry that is not a BuffData is refused with the list position.
  EXPECT_EQ(store.LoadSetting<BuffSetting>("Setting/BrokenBuffSetting"), nullptr);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{
                              "RES: [Setting/BrokenBuffSetting] " + root + "/Setting/BrokenBuffSetting.json:2:69: "
                              "/fields/BuffDatas/1/asset (BuffSetting.BuffDatas[1]): a setting of class Vantro.Buff.BuffData "
                              "(\"Setting/BuffSetting\" makes Vantro.Buff.BuffSetting)"});
}

TEST(BuffTypes, EffectClassIsNamedAfterTheKind) {
  const struct {
    BuffType type;
    const char* className;
  } cases[] = {{BuffType::AddHp, "Vantro.Buff.AddHpBuff"}, {BuffType::AddAttack, "Vantro.Buff.AddAttackBuff"}};
  BuffManager manager;
  auto owner = std::make_shared<BuffData>();  // any object can own a buff
  for (const auto& c : cases) {
    SCOPED_TRACE(c.className);
    auto data = std::make_shared<BuffData>();
    data->Type = c.type;
    const auto buff = manager.CreateBuffIns(data, owner.get());
    ASSERT_NE(buff, nullptr);
    EXPECT_EQ(engine::TypeRegistry::Main().ClassOf(*buff)->fullName, c.className);
    EXPECT_EQ(buff->BuffData, data);
    EXPECT_EQ(buff->Owner.Get(), owner.get());
    EXPECT_EQ(buff->State, BuffState{});
    EXPECT_EQ(buff->OnBuffTimeOver.size(), 2u);  // the do-nothing callback, then the manager's removal
  }
  EXPECT_EQ(engine::TypeRegistry::Main().CreateByFullName("Vantro.Buff.BuffBase"), nullptr);
}

}  // namespace
}  // namespace Vantro::Buff
