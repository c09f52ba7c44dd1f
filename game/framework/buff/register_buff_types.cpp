/*
 * Fills a type registry with the buff classes and the character shells, and registers the buff
 * enumerations. The effect classes are needed at run time: BuffManager composes a class name from
 * a BuffType and has the registry create that class, so the names given here must agree with the
 * ones it composes. Only the setting assets and the two effect classes get a factory.
 */
#include "game/framework/buff/register_buff_types.h"

#include "engine/reflect/class_builder.h"           // registration
#include "engine/reflect/enum_registry.h"           // enumeration names
#include "game/framework/buff/add_attack_buff.h"    // effects
#include "game/framework/buff/add_hp_buff.h"
#include "game/framework/buff/buff_base.h"
#include "game/framework/buff/buff_data.h"          // setting assets
#include "game/framework/buff/buff_enums.h"
#include "game/framework/buff/buff_manager.h"       // the manager
#include "game/framework/buff/buff_setting.h"
#include "game/framework/buff/character_shells.h"   // shells

namespace {
using engine::RegisterClass;
// Must equal kBuffNamespace in buff_manager.cpp, or the composed effect names find no class.
const char* const kBuff = "Vantro.Buff";
const char* const kGame = "Vantro.Game";

void RegisterEnums() {
  engine::RegisterEnum<Vantro::Buff::BuffType>();
  engine::RegisterEnum<Vantro::Buff::BuffSign>();
  engine::RegisterEnum<Vantro::Buff::BuffState>();
  engine::RegisterEnum<Vantro::Buff::OverlayType>();
}

void RegisterBuffs(engine::TypeRegistry& r) {
  using namespace Vantro::Buff;
  // The text names stand apart from the members: renaming a member in C++ leaves its registered
  // name as it was.
  RegisterClass<BuffData>(r, "BuffData", kBuff)
      .Factory()
      .Field("Name", &BuffData::Name)
      .Field("Type", &BuffData::Type)
      .Field("Sign", &BuffData::Sign)
      .Field("OverlayType", &BuffData::OverlayType)
      .Field("Series", &BuffData::Series)
      .Field("ContinueTime", &BuffData::ContinueTime)
      .Field("EffectCount", &BuffData::EffectCount)
      .Field("InstanceCount", &BuffData::InstanceCount);
  RegisterClass<BuffSetting>(r, "BuffSetting", kBuff).Factory().Field("BuffDatas", &BuffSetting::BuffDatas);
  RegisterClass<BuffBase>(r, "BuffBase", kBuff);  // no factory: never made by name
  // BuffType::AddAttack composes to "Vantro.Buff.AddAttackBuff", which is this entry; a new kind
  // needs its class registered under the member name plus "Buff".
  RegisterClass<AddAttackBuff>(r, "AddAttackBuff", kBuff).Base<BuffBase>().Factory();
  RegisterClass<AddHpBuff>(r, "AddHpBuff", kBuff).Base<BuffBase>().Factory();
  RegisterClass<BuffManager>(r, "BuffManager", kBuff);
}

// Each base is registered ahead of the classes that name it.
void RegisterShells(engine::TypeRegistry& r) {
  using namespace Vantro::Game;
  using Vantro::Game::CharacterBase;  // not the runner's CharacterBase, when both are in sight
  RegisterClass<CharacterModel>(r, "CharacterModel", kGame);
  RegisterClass<CharacterBase>(r, "CharacterBase", kGame);
  RegisterClass<CharacterAttack>(r, "CharacterAttack", kGame).Base<CharacterBase>();
  RegisterClass<CharacterMove>(r, "CharacterMove", kGame).Base<CharacterBase>();
  RegisterClass<CharacterBuff>(r, "CharacterBuff", kGame).Base<CharacterBase>();
  RegisterClass<AIBase>(r, "AIBase", kGame).Base<CharacterBase>();
  RegisterClass<AIAttack>(r, "AIAttack", kGame).Base<AIBase>();
  RegisterClass<AIMove>(r, "AIMove", kGame).Base<AIBase>();
  RegisterClass<PlayerBase>(r, "PlayerBase", kGame).Base<CharacterBase>();
  RegisterClass<PlayerAttack>(r, "PlayerAttack", kGame).Base<PlayerBase>();
  RegisterClass<PlayerBuff>(r, "PlayerBuff", kGame).Base<PlayerBase>();
}
}  // namespace

// BuffManager creates effects from TypeRegistry::Main(), so effect classes registered only in
// another registry stay out of its reach.
void RegisterBuffTypes(engine::TypeRegistry& registry) {
  RegisterEnums();
  RegisterBuffs(registry);
  RegisterShells(registry);
}
