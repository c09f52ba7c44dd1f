#include "game/runner/collider_event.h"

#include "engine/physics/collider.h"  // the foot's trigger
#include "engine/scene/node.h"        // pose

void ColliderEvent::OnFirstFrame() { collider = GetNode()->GetBehaviour<engine::Collider>(); }

void ColliderEvent::OnFrame() {
  const glm::vec3 e = GetNode()->EulerAngles();
  GetNode()->SetEulerAngles({e.x, e.y, 0.0f});
}

void ColliderEvent::OnContactBegin(engine::Collider& other) {
  // A subscriber added while forwarding waits for the next contact.
  const auto subscribers = action;
  for (const auto& call : subscribers) call(other);
}

void ColliderEvent::RestartSweep() {
  // Looked up here too: the first reset comes before the foot's first frame.
  if (engine::Collider* c = collider ? collider : GetNode()->GetBehaviour<engine::Collider>()) c->ResetSweep();
}
