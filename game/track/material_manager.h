// MaterialManager: applies a colour theme by copying the theme's materials (properties and
// shader) into the three live materials and setting the scene's fog colour. Everything drawn
// with a live material changes at once. A theme index outside the setting's list logs one
// error line and changes nothing.
#pragma once

#include <cstdint>  // theme index

#include "game/framework/singleton/singleton.h"  // single instance

class MaterialManager : public Vantro::Singleton::Singleton<MaterialManager> {
public:
  void SetMaterial(int32_t index);
  void Init() { SetMaterial(0); }
};
