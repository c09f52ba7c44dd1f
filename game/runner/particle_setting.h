// ParticleSetting: the two burst templates shown on pickups and the win's confetti burst.
// Loaded from "Setting/ParticleSetting".
#pragma once

#include <memory>  // templates

#include "engine/resources/template.h"                   // templates
#include "game/framework/singleton/setting_singleton.h"  // single instance

class ParticleSetting : public Vantro::Singleton::SettingSingleton<ParticleSetting> {
public:
  std::shared_ptr<const engine::Template> cubeEffect;
  std::shared_ptr<const engine::Template> diamondEffect;
  std::shared_ptr<const engine::Template> winEffect;  // tinted per copy by the manager
};
