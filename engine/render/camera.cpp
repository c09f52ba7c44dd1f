/*
 * Builds the view and projection matrices, replacing unusable clip distances and aspect ratios
 * with small working values.
 */
#include "engine/render/camera.h"

#include <algorithm>  // max

#include <glm/gtc/matrix_transform.hpp>  // perspective

namespace engine {

glm::mat4 Camera::ViewFromWorld(const glm::mat4& world) {
  // Drop scale: normalise the three axes, keep the position.
  glm::mat4 pose(1.0f);
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 axis(world[i]);
    const float len = glm::length(axis);
    pose[i] = glm::vec4(len > 0 ? axis / len : glm::vec3(0.0f), 0.0f);
  }
  pose[3] = world[3];
  const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
  // The inverse acts first, then the mirror: a point 5 units ahead goes from z = 5 to z = -5.
  return mirror * glm::inverse(pose);
}

glm::mat4 Camera::Projection(float aspect) const {
  const float nearPlane = std::max(nearClip, 1e-4f);
  // Keeps far beyond near, since equal planes would divide by zero.
  const float farPlane = std::max(farClip, nearPlane * 1.001f);
  return glm::perspective(glm::radians(fieldOfView), aspect > 0 ? aspect : 1.0f, nearPlane, farPlane);
}

}  // namespace engine
