// BuffData: one buff definition, a setting asset loaded from a setting file.
#pragma once

#include <cstdint>  // counts and series
#include <string>   // display name

#include "engine/core/object.h"                // setting assets are objects
#include "game/framework/buff/buff_enums.h"    // kind, sign, overlay

namespace Vantro::Buff {

class BuffData : public engine::Object {
public:
  std::string Name;  // display name; the manager does not read it
  BuffType Type = BuffType::AddHp;
  BuffSign Sign = BuffSign::Buff;
  Vantro::Buff::OverlayType OverlayType = Vantro::Buff::OverlayType::EffectOverlay;
  int32_t Series = 0;        // exclusion group; 0 is none
  float ContinueTime = 0.0f;  // seconds a buff runs
  int32_t EffectCount = 0;    // most layers of an EffectOverlay buff
  int32_t InstanceCount = 0;  // most objects at once of an InstanceOverlay kind
};

}  // namespace Vantro::Buff
