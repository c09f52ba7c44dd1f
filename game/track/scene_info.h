// SceneInfo: one built level — its root node under "Environment" and its pieces and cubes in
// table order.
#pragma once

#include <memory>  // shared lists
#include <vector>  // pieces, cubes

#include "engine/core/object.h"  // Ref to the root

class RoadBase;
class CubeBase;

using RoadListType = std::vector<engine::Ref<RoadBase>>;
using CubeListType = std::vector<engine::Ref<CubeBase>>;

class SceneInfo {
public:
  engine::Ref<engine::Node> scene;
  std::shared_ptr<RoadListType> roadList = std::make_shared<RoadListType>();
  std::shared_ptr<CubeListType> cubeList = std::make_shared<CubeListType>();
};
