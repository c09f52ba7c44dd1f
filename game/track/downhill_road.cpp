/*
 * Works out separate poses for the runner's root and its model from the same progress on each
 * step, and leaves the flight curve with the manager when the piece ends.
 */
#include "game/track/downhill_road.h"

#include "engine/scene/node.h"                // poses
#include "game/runner/character_base.h"       // the runner
#include "game/track/game_object_manager.h"   // the flight curve
#include "game/track/track_math.h"            // the dip

void DownhillRoad::Move(float dt) {
  AddTime += dt;
  const float f = Progress();
  const float r = Info()->radius, e = Info()->euler;
  const float a = TrackMath::DipAngle(e, f);
  const glm::vec3 q = TrackMath::Lerp(RoadStart->Position(), RoadEnd->Position(), f);
  engine::Node* root = Player()->GetNode();
  root->SetPosition(q);
  const float yaw = root->EulerAngles().y;
  root->SetEulerAngles({0.0f, yaw, 0.0f});
  engine::Node* model = Player()->PlayerObj;
  // The model shares the root's x and z; only its height departs from the straight line.
  model->SetPosition({q.x, TrackMath::DipHeight(Center->Position().y, r, e, f), q.z});
  model->SetEulerAngles({a + 180.0f, yaw, 0.0f});
}

void DownhillRoad::Exit() {
  RoadBase::Exit();
  // AirRoad reads this curve from the manager while it moves.
  gameObjectManager()->set_Curve(curve);
}
