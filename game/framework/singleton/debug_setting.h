// DebugSetting: the developer switches. While IsOpenDebug is off the other two change nothing;
// with it on, IsInvincible makes the runner ignore obstacles and Level overrides the saved level.
#pragma once

#include <cstdint>  // Level

#include "game/framework/singleton/setting_singleton.h"  // base

class DebugSetting : public Vantro::Singleton::SettingSingleton<DebugSetting> {
public:
  bool IsOpenDebug = false;
  bool IsInvincible = false;
  int32_t Level = 1;  // held to 1..3 by the asset
};
