// The three save records: constructors, current instances, load and save.
#include "engine/core/log.h"                            // "has data"
#include "game/framework/savedata/data_conver.h"        // store entries
#include "game/framework/savedata/game_data.h"          // records
#include "game/framework/savedata/model_data.h"
#include "game/framework/savedata/player_data.h"
#include "game/framework/savedata/singleton_rewrite.h"  // first values
#include "game/framework/singleton/class_name.h"        // store keys
#include "game/framework/singleton/debug_setting.h"     // debug level

namespace {
using Vantro::SaveData::CurrentRecord;
using Vantro::SaveData::DataConver;

// typeid on a reference to a polymorphic object gives the object's own class, so a handle passed
// as its base still yields the key of the derived record, such as "PlayerData".
const std::string& KeyOf(const engine::Object& handle) {
  return engine::TypeRegistry::Main().Require(typeid(handle)).name;
}

// Replaces T's current record with the stored one; nothing stored, or a record of another
// class, keeps the current one. True when a record was loaded.
template <class T>
bool LoadCurrent(const T& handle) {
  auto loaded = std::dynamic_pointer_cast<T>(DataConver::LoadPlayerPrefs(KeyOf(handle)));
  if (!loaded) return false;
  T::set_Ins(std::move(loaded));
  return true;
}

// The handle supplies only the key. The values written are those of T::Ins(), so changes made to a
// handle that is not the current record are not saved.
template <class T>
void SaveCurrent(const T& handle) {
  DataConver::SaveToPlayerPrefs(*T::Ins(), KeyOf(handle));
}
}  // namespace

// GameData

GameData::GameData() { ApplyDebugLevel(); }

GameData::GameData(const engine::SerializationInfo& info) : GameData() {
  DataConver::Deserialization(*this, info);
  // Needed a second time because Deserialization has just put the stored level over the one the
  // delegated constructor set: with stored level 2 and debug level 3, the record ends at 3.
  ApplyDebugLevel();
}

void GameData::ApplyDebugLevel() {
  auto debug = DebugSetting::ins();
  if (debug && debug->IsOpenDebug) Level = debug->Level;
}

// Level 2 gives 3 and level 3 gives 1. Only the record in memory changes; SaveData must follow for
// the step to be stored.
void GameData::AddLevel() { Level = Level + 1 <= 3 ? Level + 1 : 1; }

std::shared_ptr<GameData> GameData::Ins() { return CurrentRecord<GameData>(); }
// Setting null does not leave the game without a record: the next Ins() finds the slot empty and
// fills it from SingletonRewrite again.
void GameData::set_Ins(std::shared_ptr<GameData> value) { CurrentRecord<GameData>() = std::move(value); }

// A load swaps in a whole new object, so a pointer taken from Ins() earlier still refers to the
// old record.
void GameData::GetData() { LoadCurrent(*this); }
void GameData::SaveData() {
  GameData& current = *Ins();
  if (!current.keptLevel) return SaveCurrent(*this);
  const int32_t playing = current.Level;
  // SaveCurrent writes the current record as it stands, so the kept level must sit in Level during
  // the write and the played one return afterwards. Playing 3 with 1 kept stores 1 and leaves
  // Level at 3.
  current.Level = *current.keptLevel;
  SaveCurrent(*this);
  current.Level = playing;
}

// PlayerData

PlayerData::PlayerData(const engine::SerializationInfo& info) : PlayerData() {
  DataConver::Deserialization(*this, info);
}

std::shared_ptr<PlayerData> PlayerData::Ins() { return CurrentRecord<PlayerData>(); }
void PlayerData::set_Ins(std::shared_ptr<PlayerData> value) { CurrentRecord<PlayerData>() = std::move(value); }

void PlayerData::GetData() {
  if (LoadCurrent(*this)) engine::Log::Info("has data");
}
void PlayerData::SaveData() { SaveCurrent(*this); }

// ModelData

namespace Vantro::SaveData {

ModelData::ModelData(const engine::SerializationInfo& info) : ModelData() { DataConver::Deserialization(*this, info); }

std::shared_ptr<ModelData> ModelData::Ins() { return CurrentRecord<ModelData>(); }
void ModelData::set_Ins(std::shared_ptr<ModelData> value) { CurrentRecord<ModelData>() = std::move(value); }

void ModelData::GetData() { LoadCurrent(*this); }
void ModelData::SaveData() { SaveCurrent(*this); }

}  // namespace Vantro::SaveData
