// Trail renderer: a ribbon through the recent positions of its node, fading along its length —
// the streaks behind the runner's feet.
//
// Does: while enabled on a shown node, record the node's world position each drawn frame (after
// animation has moved it) when it has gone at least `minVertexDistance` from the last point;
// forget points older than `time` seconds of frame time; draw a ribbon `startWidth` wide at the
// node narrowing to `endWidth` at the oldest point, turned to face the camera, its vertex colour
// going from `startColour` to `endColour`. Disabling stops recording and drawing and keeps the
// points; Clear forgets them. Does not: simulate physics or keep a point count limit beyond
// what `time` implies.
#pragma once

#include <deque>   // points, oldest first
#include <memory>  // the ribbon mesh and the material

#include <glm/vec3.hpp>  // positions

#include "engine/core/colour.h"      // fade colours
#include "engine/render/drawable.h"  // what the scene renderer asks for
#include "engine/render/material.h"  // the shared material
#include "engine/render/mesh.h"      // the ribbon
#include "engine/scene/behaviour.h"  // trails live on nodes

namespace engine {

class TrailRenderer : public Behaviour, public Drawable {
public:
  float time = 0.5f;  // seconds a point stays
  float startWidth = 0.2f;
  float endWidth = 0.0f;
  float minVertexDistance = 0.1f;
  Colour startColour{1, 1, 1, 1};
  Colour endColour{1, 1, 1, 0};
  std::shared_ptr<Material> material;

  // Forgets every point; the ribbon starts again from where the node is next drawn.
  void Clear() { points_.clear(); }
  std::size_t PointCount() const { return points_.size(); }
  // The ribbon as last built (world space).
  const std::shared_ptr<Mesh>& Ribbon() const { return ribbon_; }

  void CollectDraws(DrawCollector& out, const glm::mat4& world) override;

private:
  struct Point {
    glm::vec3 position;
    double time;
  };
  void Build(const glm::vec3& head, double now, const glm::vec3& eye);

  std::deque<Point> points_;
  std::shared_ptr<Mesh> ribbon_ = std::make_shared<Mesh>();
};

}  // namespace engine
