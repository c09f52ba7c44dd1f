// Trigger colliders: a box or a sphere on a node that reports when it begins to touch another.
//
// A collider takes part in contacts while it is enabled on a shown node; it joins its scene's
// ContactWorld when it becomes so and leaves when it stops (hidden, disabled or destroyed).
// When two colliders begin to overlap, every enabled behaviour of each node gets
// OnContactBegin with the other collider (see contact_world.h for when and in what order).
//
// Two kinds of collider:
//   moving   its world pose is read every contact step, and the step sweeps it from the pose
//            of the previous step to the current one (feet, anything animated or carried);
//   resting  (the default) its pose is read once when it joins, and again after PoseChanged();
//            resting colliders never touch each other, only moving ones.
// Changing `moving` takes effect through SetMoving, or when the collider next joins.
//
// Content fields: `moving`, `center` ([x, y, z]); boxes `size` ([x, y, z]); spheres `radius`.
// Sizes are in the node's local units: the node's world scale stretches a box along its axes
// and a sphere by the largest axis.
// Does not: push, block or resolve anything; colliders are triggers only.
#pragma once

#include <glm/glm.hpp>  // centre and size

#include "engine/physics/contact_shape.h"  // world volumes
#include "engine/scene/behaviour.h"        // the behaviour base

namespace engine {

class ContactWorld;

class Collider : public Behaviour {
public:
  bool moving = false;
  glm::vec3 center{0.0f};  // in the node's local space

  bool IsMoving() const { return moving; }
  void SetMoving(bool value);
  // A resting collider re-reads its pose (and size) at the next contact step.
  void PoseChanged();
  // The next contact step starts this collider's sweep at its pose then, instead of at the
  // previous step's pose: for a moving collider that jumps (a restart) rather than travels.
  void ResetSweep();
  // True while it is part of its scene's contact world.
  bool IsInWorld() const { return worldSlot_ >= 0; }

  // The volume in world space at the node's current world pose.
  virtual ContactShape WorldShape() const = 0;

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  friend class ContactWorld;
  ContactWorld& World() const;
  int worldSlot_ = -1;
};

class BoxCollider : public Collider {
public:
  glm::vec3 size{1.0f};
  ContactShape WorldShape() const override;
};

class SphereCollider : public Collider {
public:
  float radius = 0.5f;
  ContactShape WorldShape() const override;
};

}  // namespace engine
