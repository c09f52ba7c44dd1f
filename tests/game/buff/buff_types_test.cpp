// The buff classes as the type registry and setting files see them.
#include <memory>  // loaded objects
#include <string>  // class names

#include <gtest/gtest.h>          // tests
#include <nlohmann/json.hpp>      // setting documents

#include "engine/reflect/type_registry.h"        // class entries
#include "engine/resources/setting_loader.h"     // setting files
#include "game/framework/buff/buff_data.h"       // loaded definition
#include "game/framework/buff/buff_manager.h"    // effect objects by kind
#include "game/framework/buff/buff_setting.h"    // the list asset

namespace {
using namespace Vantro::Buff;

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
