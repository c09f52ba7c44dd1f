/*
 * Carries the runner round the arc by working out its pose afresh from the progress on each step,
 * in the start node's frame, so no error builds up between steps.
 */
#include "game/track/crooked_road.h"

#include "engine/scene/node.h"              // poses
#include "game/runner/character_base.h"     // the runner
#include "game/track/track_math.h"          // the arc

void CrookedRoad::Move(float dt) {
  AddTime += dt;
  const float f = Progress();
  const float r = Info()->radius, e = Info()->euler;
  engine::Node* root = Player()->GetNode();
  root->SetPosition(RoadStart->TransformPoint(TrackMath::ArcLocalPoint(r, e, f)));
  root->SetEulerAngles({0.0f, TrackMath::ArcSide(e) * TrackMath::ArcAngle(e, f) + PlayerEuler.y, 0.0f});
}
