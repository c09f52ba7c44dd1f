// Scenery tiles: the ground and its spires round the camera, laid as a square of tiles that
// moves with the camera a whole tile at a time, so the scenery stands still in the world while
// the camera passes over it and never ends however long the level. Each tile is turned a
// quarter turn by where it lies, so one tile mesh does not repeat in rows.
//
// Does: make `tilesAcross` x `tilesAcross` children with a mesh renderer of `mesh` and
// `materials` on its first frame (one mesh and material for all: one instanced draw; the scene
// renderer culls each tile by view and fog like any mesh), and follow `cam` every frame. Does
// not: know the track (the tile mesh keeps its spires below the lowest track, the content
// writer's rule) or change the materials (the colour themes do).
#pragma once

#include <cstdint>   // the tile count
#include <memory>    // mesh and materials
#include <optional>  // the cell before the first frame
#include <vector>    // materials, tiles

#include <glm/vec2.hpp>  // grid cells

#include "engine/core/object.h"             // liveness of the tiles
#include "engine/scene/behaviour.h"         // base
#include "game/decoration/decorations.h"    // the followed camera

namespace engine {
class Material;
class Mesh;
class Node;
}  // namespace engine

class SceneryTiles : public engine::Behaviour {
public:
  engine::Node* cam = nullptr;
  std::shared_ptr<engine::Mesh> mesh;
  std::vector<std::shared_ptr<engine::Material>> materials;
  float tileSize = 40.0f;
  int32_t tilesAcross = 7;
  float height = -6.0f;  // the tiles' ground, in world units

  // The grid cell the square is centred on (x and z in tiles), none before the first frame.
  std::optional<glm::ivec2> Cell() const { return cell_; }
  // The quarter turns (0 to 3) of the tile lying in a cell.
  static int TurnsOf(glm::ivec2 cell);

protected:
  void OnFirstFrame() override;
  void OnFrame() override;

private:
  void Follow();

  FollowedNode followed_;
  std::vector<engine::Ref<engine::Node>> tiles_;
  std::optional<glm::ivec2> cell_;
};
