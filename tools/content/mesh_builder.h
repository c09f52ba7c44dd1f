// Builds triangle meshes for the content tools, in the game's axes (x right, y up, z forward),
// and writes them as glTF 2.0 text with the buffer inside (a base64 data address), the form
// the engine's mesh loader reads. A mesh has sub-meshes, one per material slot of the renderer
// that draws it; vertex colours tint the slot's material (the theme colour stays the
// material's, the vertex colour only shades it).
//
// Does: faces counter-clockwise seen from their front, flat normals per face unless a quad is
// given its corners' normals; the glTF text mirrors x (glTF's x points the other way) and
// turns the winding with it, as the loader undoes. Does not: share vertices between faces or
// work out smooth normals itself.
#pragma once

#include <cstdint>  // indices
#include <string>   // the file text
#include <vector>   // vertices

#include <glm/vec3.hpp>  // points
#include <glm/vec4.hpp>  // colours

namespace content {

class MeshBuilder {
public:
  // Faces from here on go to sub-mesh `index` (0 at first); the sub-meshes up to it are made.
  void Use(std::size_t index);
  // A triangle and a quad (a, b, c, d in order round the face), counter-clockwise from the front.
  void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 colour);
  void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 colour);
  // The same with a normal of its own at each corner (a surface shaded smoothly across faces).
  void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, const glm::vec3 (&normals)[4], glm::vec4 colour);
  // An axis-aligned box, then a box turned by `yawDegrees` about y round its centre.
  void Box(glm::vec3 centre, glm::vec3 size, glm::vec4 colour, float yawDegrees = 0.0f);

  std::size_t SubMeshCount() const { return subs_.size(); }
  // The mesh as a glTF 2.0 file: one mesh with one primitive per sub-mesh.
  std::string GltfText() const;

private:
  // Each sub-mesh is one glTF primitive with vertices of its own.
  struct Sub {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colours;
    std::vector<std::uint32_t> indices;
  };
  std::vector<Sub> subs_{Sub{}};
  std::size_t current_ = 0;
};

}  // namespace content
