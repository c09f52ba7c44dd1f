/*
 * Each collection expires old points, records the node's position if it moved far enough, then
 * rebuilds the whole ribbon. Only points_ carries over between frames; ribbon_ is one mesh
 * refilled in place. Frame time comes from the scene's clock and the eye from the collector.
 */
#include "engine/render/trail_renderer.h"

#include <algorithm>  // clamp
#include <vector>     // the ribbon's path

#include <glm/geometric.hpp>  // cross, normalize

#include "engine/scene/scene.h"  // frame time

namespace engine {
namespace {
glm::vec4 Mix(const Colour& a, const Colour& b, float t) { return a.Vec4() + (b.Vec4() - a.Vec4()) * t; }
}  // namespace

void TrailRenderer::CollectDraws(DrawCollector& out, const glm::mat4& world) {
  const double now = GetScene().Clock().time;
  const glm::vec3 head(world[3]);
  while (!points_.empty() && now - points_.front().time > time) points_.pop_front();
  // Leaves at least one point in the list, which Build relies on when it reads path.back().
  if (points_.empty() || glm::distance(points_.back().position, head) >= minVertexDistance) points_.push_back({head, now});
  Build(head, now, out.EyePosition());
  if (!material || ribbon_->indices.empty()) return;
  DrawItem item;
  item.mesh = ribbon_.get();
  item.material = material.get();
  item.cullable = false;  // built in world space each frame, always near its node
  out.Add(item);
}

void TrailRenderer::Build(const glm::vec3& head, double now, const glm::vec3& eye) {
  ribbon_->vertices.clear();
  ribbon_->indices.clear();
  // The path from the oldest point to the node's position now.
  std::vector<Point> path(points_.begin(), points_.end());
  // Joins the ribbon to the node between recorded points; this extra point is not stored.
  if (glm::distance(path.back().position, head) > 1e-5f) path.push_back({head, now});
  if (path.size() >= 2) {
    const std::size_t n = path.size();
    for (std::size_t i = 0; i < n; ++i) {
      const glm::vec3 p = path[i].position;
      // Direction from the previous to the next point; at either end the missing neighbour is
      // replaced by the point itself.
      const glm::vec3 along = path[std::min(i + 1, n - 1)].position - path[i > 0 ? i - 1 : 0].position;
      glm::vec3 side = glm::cross(along, eye - p);
      // The cross product vanishes when the path runs straight at the eye, and this one when the
      // path is vertical. The fallbacks keep normalize from dividing by zero.
      if (glm::length(side) < 1e-6f) side = glm::cross(along, glm::vec3(0, 1, 0));
      if (glm::length(side) < 1e-6f) side = glm::vec3(1, 0, 0);
      side = glm::normalize(side);
      // 0 at the node, 1 at a point `time` old.
      const float age = time > 0 ? std::clamp(static_cast<float>((now - path[i].time) / time), 0.0f, 1.0f) : 0.0f;
      // Widths 0.2 to 0 at age 0.5 give a half width of 0.05.
      const float half = 0.5f * (startWidth + (endWidth - startWidth) * age);
      const glm::vec4 colour = Mix(startColour, endColour, age);
      const glm::vec3 normal = glm::length(eye - p) > 0 ? glm::normalize(eye - p) : glm::vec3(0, 1, 0);
      ribbon_->vertices.push_back({p - side * half, normal, {age, 0.0f}, colour});
      ribbon_->vertices.push_back({p + side * half, normal, {age, 1.0f}, colour});
      if (i + 1 < n) {
        // Two vertices per point: point 1 starts at 2 and joins point 2 with triangles 2, 3, 5 and
        // 2, 5, 4.
        const auto a = static_cast<std::uint32_t>(2 * i);
        ribbon_->indices.insert(ribbon_->indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
      }
    }
  }
  // Also reached when the ribbon came out empty, since clearing it is a change too.
  ribbon_->Changed();
}

}  // namespace engine
