// RoadSetting: the track's setting asset — the template of each cube kind and the colour
// themes (three materials and a fog colour each), plus the three live materials the scenery is
// drawn with. Loaded from "Setting/RoadSetting"; read-only at run time.
#pragma once

#include <cstdint>  // theme labels
#include <memory>   // templates and materials
#include <string>   // cube kind names
#include <vector>   // kinds and themes

#include "engine/core/colour.h"                        // fog colours
#include "engine/render/material.h"                    // theme materials
#include "engine/resources/template.h"                 // cube templates
#include "game/framework/singleton/setting_singleton.h"  // single instance

// One cube kind: the template copied for cube rows of this type.
struct CubeMes {
  std::string type;
  std::shared_ptr<const engine::Template> cubeGameObject;
};

// One colour theme (or, as InitMat, the live materials).
struct RoadMat {
  int32_t type = 0;  // a label; themes are chosen by position
  std::shared_ptr<engine::Material> roadMat;
  std::shared_ptr<engine::Material> SkyMat;
  std::shared_ptr<engine::Material> ConeMat;
  engine::Colour FogColor;
};

class RoadSetting : public Vantro::Singleton::SettingSingleton<RoadSetting> {
public:
  std::vector<CubeMes> cubeMes;
  std::vector<RoadMat> roadMat;
  RoadMat InitMat;
};
