// SceneInfo: one built level — its root node under "Environment", its pieces and cubes in
// table order, and the table rows they were last bound to (the way back to the level when
// entering another one fails).
#pragma once

#include <memory>  // shared lists
#include <vector>  // pieces, cubes

#include "engine/core/object.h"        // Ref to the root
#include "game/data/table_records.h"   // the bound rows

class RoadBase;
class CubeBase;

using RoadListType = std::vector<engine::Ref<RoadBase>>;
using CubeListType = std::vector<engine::Ref<CubeBase>>;

class SceneInfo {
public:
  engine::Ref<engine::Node> scene;
  std::shared_ptr<RoadListType> roadList = std::make_shared<RoadListType>();
  std::shared_ptr<CubeListType> cubeList = std::make_shared<CubeListType>();
  std::vector<std::shared_ptr<RoadInfo>> roadRows;
  std::vector<std::shared_ptr<CubeInfo>> cubeRows;
};
