/*
 * Makes a square of child tiles once, then each frame rounds the camera's position to a grid cell
 * and lays the same tiles out again when that cell changes. A move shifts the parent node and
 * gives each live child its offset and turn afresh. cell_ remembers the last layout, so other
 * frames return early.
 */
#include "game/decoration/scenery_tiles.h"

#include <cmath>   // floor
#include <string>  // tile names

#include <glm/vec3.hpp>  // poses

#include "engine/render/mesh_renderer.h"  // the tiles' look
#include "engine/scene/node.h"            // poses
#include "engine/scene/scene.h"           // making the tiles

int SceneryTiles::TurnsOf(glm::ivec2 cell) {
  // Unsigned, so negative cells wrap without overflow. Cell (1, 0): h = 73856093, h >> 13 = 9015,
  // low bits 1 ^ 3 = 2, a half turn.
  const auto h = static_cast<std::uint32_t>(cell.x) * 73856093u ^ static_cast<std::uint32_t>(cell.y) * 19349663u;
  return static_cast<int>((h ^ (h >> 13)) & 3u);
}

void SceneryTiles::OnFirstFrame() {
  engine::Node* self = GetNode();
  const int n = tilesAcross > 0 ? tilesAcross : 0;
  for (int k = 0; k < n * n; ++k) {
    engine::Node* tile = self->GetScene().CreateNode("Tile" + std::to_string(k), self);
    auto* renderer = tile->AddBehaviour<engine::MeshRenderer>();
    renderer->mesh = mesh;
    renderer->materials = materials;
    renderer->backdrop = true;  // under the track: drawn after it
    tiles_.emplace_back(tile);
  }
  Follow();
}

void SceneryTiles::OnFrame() { Follow(); }

void SceneryTiles::Follow() {
  engine::Node* camera = followed_.Get(cam);
  if (!camera || !(tileSize > 0.0f)) return;
  const glm::vec3 p = camera->Position();
  // Nearest cell; floor keeps this right below zero: at size 40, x = 19 gives 0, 20 gives 1, -21
  // gives -1.
  const glm::ivec2 cell(static_cast<int>(std::floor(p.x / tileSize + 0.5f)), static_cast<int>(std::floor(p.z / tileSize + 0.5f)));
  if (cell_ == cell) return;
  cell_ = cell;
  GetNode()->SetPosition({cell.x * tileSize, height, cell.y * tileSize});
  GetNode()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  const int n = tilesAcross, half = n / 2;
  for (std::size_t k = 0; k < tiles_.size(); ++k) {
    engine::Node* tile = tiles_[k].Get();
    if (!tile) continue;
    // With 7 across, k = 0 lies at (-3, -3) and k = 24 at (0, 0).
    const glm::ivec2 offset(static_cast<int>(k) % n - half, static_cast<int>(k) / n - half);
    tile->SetLocalPosition({offset.x * tileSize, 0.0f, offset.y * tileSize});
    // Turned by world cell, not by k, so a cell looks the same whichever tile now covers it.
    tile->SetLocalEulerAngles({0.0f, 90.0f * static_cast<float>(TurnsOf(cell + offset)), 0.0f});
  }
}
