/*
 * Ties a cube to its table row and to the piece it lies along, then places it from that piece's
 * nodes and times. SetData must run before Init, because SetPos reads the row and the owner it
 * stores, and the pieces need their own data before either.
 */
#include "game/track/cube_base.h"

#include "engine/scene/node.h"                 // poses
#include "game/data/cube_data.h"               // cube rows
#include "game/data/game_data_manager.h"       // tables
#include "game/track/game_object_manager.h"    // the piece list
#include "game/track/road_base.h"              // owner pieces
#include "game/track/track_math.h"             // placement

void CubeBase::SetData(int32_t index) {
  GetNode()->SetShown(true);
  CubeInfo = GameDataManager::ins()->Get<CubeData>()->CubeList.at(static_cast<std::size_t>(index));
  OwnerRoad = GetRoad(*CubeInfo);
}

void CubeBase::Init() { SetPos(); }

RoadBase* CubeBase::GetRoad(const ::CubeInfo& row) const {
  GameObjectManager* world = GameObjectManager::ins();
  const std::size_t count = world->RoadList->size();
  for (std::size_t k = 0; k < count; ++k) {
    // The search relies on pieces being in time order. With pieces starting at 0, 2 and 5, a cube
    // at time 2 stops at the second piece and belongs to the one starting at 0.
    if (world->Road(k)->Data()->time >= row.time) {
      // A cube at or before the first piece's start has no piece before it: it lies at the
      // start of the first piece.
      return world->Road(k == 0 ? 0 : k - 1);
    }
  }
  return count ? world->Road(count - 1) : nullptr;
}

void CubeBase::SetPos() {
  RoadBase* road = OwnerRoad;
  if (!road) return;
  // The share of the piece's duration that has passed at the cube's time: a cube at 3 on a piece
  // starting at 2 and lasting 4 gives 0.25.
  const float f = (CubeInfo->time - road->Data()->time) / road->Data()->lasttime;
  const glm::vec3 lift{0.0f, 0.02f, 0.0f};
  glm::vec3 position;
  glm::vec3 euler;
  const float startYaw = road->RoadStart->EulerAngles().y;
  if (road->Info() && road->Info()->curvetype == 1) {
    const float e = road->Info()->euler;
    position = road->RoadStart->TransformPoint(TrackMath::ArcLocalPoint(road->Info()->radius, e, f)) + lift;
    euler = {0.0f, TrackMath::ArcSide(e) * TrackMath::ArcAngle(e, f) + startYaw, 0.0f};
  } else {
    position = TrackMath::Lerp(road->RoadStart->Position(), road->RoadEnd->Position(), f) + lift;
    euler = {0.0f, startYaw, 0.0f};
  }
  engine::Node* node = GetNode();
  node->SetPosition(position);
  node->SetEulerAngles(euler);
  // The sideways shift runs along the cube's own right axis, so the rotation has to be set first.
  node->SetPosition(node->Position() + node->Right() * CubeInfo->location * 0.65f);
}
