/*
 * Fills the type registry with the game's classes, group by group in one fixed sequence. Each
 * chain enters a class under a string name and adds what can be reached through the registry: its
 * base, a factory, and methods and fields by name, some with attributes that Save and Version
 * build. The bases go in ahead of the save records that name them, and the sequence within the
 * records matters as well, because the save registry walks them in it.
 */
#include "game/game_types.h"

#include <memory>  // attribute records

#include "engine/reflect/class_builder.h"                 // registration
#include "game/data/best_results.h"                       // the game's own save record
#include "game/data/register_data_types.h"                // level tables
#include "game/framework/buff/register_buff_types.h"      // buffs
#include "game/framework/event/call_back_manager.h"       // managers
#include "game/framework/event/event_attribute.h"
#include "game/framework/event/event_manager.h"
#include "game/framework/event/game_base.h"               // event participants
#include "game/framework/imagestate/register_imagestate_types.h"  // image states
#include "game/framework/pool/pool_manager.h"              // pools
#include "game/framework/savedata/data_manager.h"         // save registry
#include "game/framework/savedata/game_data.h"            // save records
#include "game/framework/savedata/model_data.h"
#include "game/framework/savedata/player_data.h"
#include "game/framework/savedata/save_attribute.h"
#include "game/framework/savedata/version_attribute.h"    // version steps
#include "game/framework/savedata/version_manager.h"
#include "game/framework/singleton/debug_setting.h"       // setting assets
#include "game/platform/register_platform_types.h"        // SDK start-up
#include "game/register_game_parts.h"                     // the game's own parts

namespace {
using engine::RegisterClass;

// The attribute's name is given apart from the field's registered name, so the two could differ;
// for the fields below they are the same. Each call makes a record of its own, so no two fields
// share one.
engine::AttributeList Save(const char* name) {
  return {std::make_shared<Vantro::SaveData::SaveAttribute>(name)};
}
// The counterpart of Save for methods: a list of one attribute that ties an upgrade step to a
// version text such as "1.01".
engine::AttributeList Version(const char* version) {
  return {std::make_shared<VersionAttribute>(engine::Value("version"), version)};
}

void RegisterBases(engine::TypeRegistry& r) {
  // The third argument is the C++ namespace written with dots, so Vantro::SaveData becomes
  // "Vantro.SaveData"; classes outside a namespace leave it out. Neither base gets a factory,
  // unlike the records derived from BaseData.
  RegisterClass<Vantro::SaveData::BaseData>(r, "BaseData", "Vantro.SaveData")
      .Method("GetData", &Vantro::SaveData::BaseData::GetData)
      .Method("SaveData", &Vantro::SaveData::BaseData::SaveData);
  RegisterClass<GameBase>(r, "GameBase");
}

// Save records: the registry walks them in this order.
void RegisterSaveRecords(engine::TypeRegistry& r) {
  // The records below share this pattern: base, factory, restorable, then GetData and SaveData
  // bound to the record's own versions. A new record needs the same parts, and adding it at the
  // end leaves the walking order of the others as it is.
  RegisterClass<GameData>(r, "GameData")
      .Base<Vantro::SaveData::BaseData>()
      .Factory()
      .Restorable()
      .Method("GetData", &GameData::GetData)
      .Method("SaveData", &GameData::SaveData)
      .Method("AddLevel", &GameData::AddLevel)
      .Field("Level", &GameData::Level, Save("Level"));
  // Each saved field carries its own Save attribute; a field registered without one, as in
  // DebugSetting, is reachable by name but not marked for the save.
  RegisterClass<PlayerData>(r, "PlayerData")
      .Base<Vantro::SaveData::BaseData>()
      .Factory()
      .Restorable()
      .Method("GetData", &PlayerData::GetData)
      .Method("SaveData", &PlayerData::SaveData)
      .Field("Coin", &PlayerData::Coin, Save("Coin"))
      .Field("CarIndex", &PlayerData::CarIndex, Save("CarIndex"));
  RegisterClass<Vantro::SaveData::ModelData>(r, "ModelData", "Vantro.SaveData")
      .Base<Vantro::SaveData::BaseData>()
      .Factory()
      .Restorable()
      .Method("GetData", &Vantro::SaveData::ModelData::GetData)
      .Method("SaveData", &Vantro::SaveData::ModelData::SaveData)
      .Field("Count", &Vantro::SaveData::ModelData::Count, Save("Count"));
  // Members named by level, not fields (best_results.h).
  RegisterClass<BestResults>(r, "BestResults")
      .Base<Vantro::SaveData::BaseData>()
      .Factory()
      .Restorable()
      .Method("GetData", &BestResults::GetData)
      .Method("SaveData", &BestResults::SaveData);
}

void RegisterFrameworks(engine::TypeRegistry& r) {
  // The cast picks the overload without parameters, since the address of an overloaded method is
  // ambiguous where its type has to be deduced. Up1 and Up2 state their versions, 1.01 and 1.02,
  // in the attribute, so a further step needs its own Version and not just the next number in its
  // name.
  RegisterClass<VersionManager>(r, "VersionManager")
      .Method("VersionAllInit", static_cast<void (VersionManager::*)()>(&VersionManager::VersionAllInit))
      .Method("VersionUpgrade", &VersionManager::VersionUpgrade)
      .Method("Up1", &VersionManager::Up1, Version("1.01"))
      .Method("Up2", &VersionManager::Up2, Version("1.02"));
  // The managers from here to PoolList are entered by name and namespace alone, with no factory,
  // methods or fields, so the registry is given no way to make one.
  RegisterClass<Vantro::Event::EventManager>(r, "EventManager", "Vantro.Event");
  RegisterClass<Vantro::SaveData::DataManager>(r, "DataManager", "Vantro.SaveData");
  RegisterClass<CallBackManager>(r, "CallBackManager");
  RegisterClass<Vantro::Pool::PoolManager>(r, "PoolManager", "Vantro.Pool");
  RegisterClass<Vantro::Pool::PoolList>(r, "PoolList", "Vantro.Pool");
  // The one class of this group with a factory. Its three fields are the switches that
  // GameSession::SetDebug writes.
  RegisterClass<DebugSetting>(r, "DebugSetting")
      .Factory()
      .Field("IsOpenDebug", &DebugSetting::IsOpenDebug)
      .Field("IsInvincible", &DebugSetting::IsInvincible)
      .Field("Level", &DebugSetting::Level);
}
}  // namespace

// Call it once per registry, as nothing here tests whether a class was already entered.
void RegisterGameTypes(engine::TypeRegistry& r) {
  // Has to stay ahead of RegisterSaveRecords, whose classes all name BaseData as their base.
  RegisterBases(r);
  RegisterSaveRecords(r);
  RegisterDataTypes(r);
  RegisterFrameworks(r);
  RegisterBuffTypes(r);
  RegisterPlatformTypes(r);
  RegisterGameParts(r);
  RegisterImageStateTypes(r);
}
