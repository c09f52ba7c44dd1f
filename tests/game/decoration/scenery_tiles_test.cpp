// The scenery tiles round the camera: a square of tiles that moves a whole tile at a time, so
// each patch of ground and its spires stands still in the world (same place, same turn) while
// the camera passes over it, and the square stays centred on the camera's tile.
#include <cmath>   // round
#include <map>     // tiles by cell
#include <memory>  // mesh, material
#include <utility> // cells as pairs

#include <glm/gtc/quaternion.hpp>  // comparing rotations
#include <gtest/gtest.h>           // tests

#include "engine/render/material.h"         // the tiles' material
#include "engine/render/mesh_renderer.h"    // the tiles' look
#include "engine/render/procedural_mesh.h"  // a mesh
#include "engine/scene/scene.h"             // nodes
#include "game/decoration/scenery_tiles.h"  // under test
#include "game/support/game_runtime.h"      // a running engine

namespace {

struct TilePose {
  glm::vec3 at;
  glm::quat turn;
};

class SceneryTilesTest : public ::testing::Test {
protected:
  void SetUp() override {
    cam_ = game.Scene().CreateNode("camera");
    engine::Node* ground = game.Scene().CreateNode("ground");
    tiles_ = ground->AddBehaviour<SceneryTiles>();
    tiles_->cam = cam_;
    tiles_->mesh = mesh_;
    tiles_->materials = {material_};
    tiles_->tileSize = 10.0f;
    tiles_->tilesAcross = 3;
    tiles_->height = -6.0f;
  }
  // Every tile's world pose, by the grid cell its centre lies on.
  std::map<std::pair<int, int>, TilePose> Tiles() const {
    std::map<std::pair<int, int>, TilePose> out;
    for (const auto& t : tiles_->GetNode()->Children()) {
      const glm::vec3 p = t->Position();
      out[{int(std::lround(p.x / 10.0f)), int(std::lround(p.z / 10.0f))}] = {p, t->Rotation()};
    }
    return out;
  }
  void CameraAt(glm::vec3 p) {
    cam_->SetPosition(p);
    game.Runtime().Frame(1.0f / 60.0f);
  }

  testing_support::GameRuntime game;
  engine::Node* cam_ = nullptr;
  SceneryTiles* tiles_ = nullptr;
  std::shared_ptr<engine::Mesh> mesh_ = engine::MakeBox();
  std::shared_ptr<engine::Material> material_ = std::make_shared<engine::Material>("lit");
};

TEST_F(SceneryTilesTest, TheTilesStandStillInTheWorldAsTheCameraPassesAndStayRoundIt) {
  CameraAt({1, 4, 2});
  ASSERT_EQ(tiles_->GetNode()->ChildCount(), 9u);
  for (const auto& t : tiles_->GetNode()->Children()) {
    auto* r = t->GetBehaviour<engine::MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->mesh, mesh_);
    ASSERT_EQ(r->materials.size(), 1u);
    EXPECT_EQ(r->materials[0], material_);
  }
  std::map<std::pair<int, int>, TilePose> seen = Tiles();
  // Along and across the grid, backwards, by less than a tile and by several at once.
  for (const glm::vec3 p : {glm::vec3{4.9f, 4, 2}, glm::vec3{5.1f, 4, 2}, glm::vec3{23, 6, -14}, glm::vec3{-31, 4, 58},
                            glm::vec3{-26, 4, 61}, glm::vec3{0, 4, 0}}) {
    SCOPED_TRACE(testing::Message() << "camera at " << p.x << ", " << p.z);
    CameraAt(p);
    const int cx = int(std::lround(p.x / 10.0f)), cz = int(std::lround(p.z / 10.0f));
    const auto now = Tiles();
    ASSERT_EQ(now.size(), 9u);
    for (int dx = -1; dx <= 1; ++dx)
      for (int dz = -1; dz <= 1; ++dz) {
        auto it = now.find({cx + dx, cz + dz});
        ASSERT_NE(it, now.end()) << "no tile on cell " << cx + dx << ", " << cz + dz;
        EXPECT_NEAR(it->second.at.x, (cx + dx) * 10.0f, 1e-4f);
        EXPECT_NEAR(it->second.at.y, -6.0f, 1e-4f);
        EXPECT_NEAR(it->second.at.z, (cz + dz) * 10.0f, 1e-4f);
        auto before = seen.find(it->first);
        if (before != seen.end()) {
          EXPECT_GT(std::abs(glm::dot(before->second.turn, it->second.turn)), 0.99999f)
              << "the tile on cell " << it->first.first << ", " << it->first.second << " turned";
        }
        seen[it->first] = it->second;
      }
  }
  // Not every tile the same way round: the quarter turns vary from cell to cell.
  int turns[4] = {};
  for (int x = -4; x < 4; ++x)
    for (int z = -4; z < 4; ++z) ++turns[SceneryTiles::TurnsOf({x, z})];
  for (int t : turns) EXPECT_GT(t, 4);
}

}  // namespace
