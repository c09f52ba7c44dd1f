// ParticleSetting: the two burst templates shown on pickups. Loaded from "Setting/ParticleSetting".
#pragma once

#include <memory>  // templates

#include "engine/resources/template.h"                   // templates
#include "game/framework/singleton/setting_singleton.h"  // single instance

class ParticleSetting : public Vantro::Singleton::SettingSingleton<ParticleSetting> {
public:
  std::shared_ptr<const engine::Template> cubeEffect;
  std::shared_ptr<const engine::Template> diamondEffect;
};
