// Camera: a behaviour that makes its node a point of view — a perspective projection looking
// along the node's forward axis (+z), with its up axis as up.
//
// Does: field of view (vertical, degrees), near and far planes, the clear colour shown where
// nothing (not even a skybox) is drawn; the view and projection matrices for a framebuffer
// aspect. The scene renderer draws with the main camera: the first enabled camera on a shown
// node that is marked main, else the first enabled one. Does not: draw or cull.
#pragma once

#include <glm/glm.hpp>  // matrices

#include "engine/core/colour.h"      // clear colour
#include "engine/scene/behaviour.h"  // cameras live on nodes

namespace engine {

class Camera : public Behaviour {
public:
  float fieldOfView = 60.0f;  // degrees, vertical
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  Colour clearColour{0.19f, 0.3f, 0.47f, 1.0f};
  bool isMain = true;

  // The view matrix for a camera node whose world pose (scale ignored) is `world`. Our world
  // has x right, y up and z forward; the view mirrors z so that GL's clip space (looking down
  // -z) sees what lies ahead of the camera.
  static glm::mat4 ViewFromWorld(const glm::mat4& world);
  glm::mat4 Projection(float aspect) const;
};

}  // namespace engine
