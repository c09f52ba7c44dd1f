// Procedural meshes: the primitive shapes content can name without a file — box, plane,
// diamond, cone, cylinder, sphere — centred on the origin, one unit across by default, with
// normals, texture coordinates and white vertex colour.
//
// Does: build a new Mesh (bounds computed) each call; MakePrimitive maps a name ("box", ...)
// to its shape for content. Does not: cache; callers share the result.
#pragma once

#include <memory>  // shared meshes
#include <string>  // primitive names

#include <glm/vec3.hpp>  // sizes

#include "engine/render/mesh.h"  // the result

namespace engine {

std::shared_ptr<Mesh> MakeBox(const glm::vec3& size = glm::vec3(1.0f));
// A flat square in the x-z plane facing up (+y).
std::shared_ptr<Mesh> MakePlane(float width = 1.0f, float depth = 1.0f);
// Two square pyramids base to base (an octahedron), flat shaded, stretched to `size`.
std::shared_ptr<Mesh> MakeDiamond(const glm::vec3& size = glm::vec3(1.0f));
// Base circle at y = -height/2, tip at +height/2.
std::shared_ptr<Mesh> MakeCone(float radius = 0.5f, float height = 1.0f, int segments = 24);
std::shared_ptr<Mesh> MakeCylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
std::shared_ptr<Mesh> MakeSphere(float radius = 0.5f, int segments = 24, int rings = 16);

// "box", "plane", "diamond", "cone", "cylinder", "sphere" at their default sizes; null for any
// other name.
std::shared_ptr<Mesh> MakePrimitive(const std::string& name);

}  // namespace engine
