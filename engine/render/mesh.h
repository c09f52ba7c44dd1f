// Mesh: triangles in the mesh's own space — vertices, indices split into sub-meshes (one per
// material slot), bounds, and for skinned meshes the joint weights and the skin's joints.
//
// Does: hold the CPU data a backend uploads (again when the version changes) and the bounds the
// culling uses. A skinned mesh names its joints; the renderer finds the joint nodes by those
// names and hands the backend one matrix per joint (joint world pose times inverse bind pose).
// Does not: own a device buffer, load files (mesh_loader.cpp) or build shapes
// (procedural_mesh.h).
#pragma once

#include <cstdint>  // indices, versions
#include <string>   // joint names
#include <vector>   // vertex data

#include <glm/glm.hpp>  // vectors and matrices

#include "engine/core/object.h"  // meshes are assets

namespace engine {

struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
  glm::vec4 colour{1.0f};
};

struct SubMesh {
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

class Mesh : public Object {
public:
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<SubMesh> submeshes;  // empty: one sub-mesh over all indices

  // Skinned meshes only: per vertex four joint indices and weights; per joint a name and the
  // inverse bind matrix.
  std::vector<glm::u16vec4> joints;
  std::vector<glm::vec4> weights;
  std::vector<std::string> jointNames;
  std::vector<glm::mat4> inverseBind;

  bool IsSkinned() const { return !joints.empty() && joints.size() == vertices.size() && !jointNames.empty(); }
  std::size_t SubMeshCount() const { return submeshes.empty() ? 1 : submeshes.size(); }
  SubMesh GetSubMesh(std::size_t i) const;

  // Call after changing the data: recomputes the bounds and bumps the version.
  void Changed();
  std::uint64_t Version() const { return version_; }
  const glm::vec3& BoundsMin() const { return boundsMin_; }
  const glm::vec3& BoundsMax() const { return boundsMax_; }
  const glm::vec3& BoundsCentre() const { return centre_; }
  float BoundsRadius() const { return radius_; }

private:
  std::uint64_t version_ = 0;
  glm::vec3 boundsMin_{0.0f};
  glm::vec3 boundsMax_{0.0f};
  glm::vec3 centre_{0.0f};
  float radius_ = 0.0f;
};

}  // namespace engine
