// glTF model: a whole glTF 2.0 file (through tinygltf) as something to build in a scene — its
// node tree with local poses, a mesh renderer on each node with a mesh (a skinned one where the
// node has a skin, its joints being the built nodes), and one lit material per glTF material
// from its base colour.
//
// Does: read .glb and .gltf (with embedded or neighbouring buffers); mirror glTF's right-handed
// axes on x into ours (positions, normals, node poses, inverse bind matrices; the winding is
// turned round to match); refuse broken files with a FormatError naming the problem (the
// store's one "RES:" line). Instantiate builds a fresh copy of the nodes under one node named
// after the model each time; the meshes and materials are shared by every copy.
// Does not: read animations, cameras, lights or texture images (base colour factors only).
#pragma once

#include <memory>       // shared meshes and materials
#include <string>       // names
#include <string_view>  // file bytes
#include <vector>       // nodes

#include <glm/glm.hpp>              // poses
#include <glm/gtc/quaternion.hpp>   // rotations

#include "engine/core/object.h"  // models are assets

namespace engine {

class Material;
class Mesh;
class Node;
class Scene;

class Model : public Object {
public:
  struct NodeInfo {
    std::string name;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::shared_ptr<Mesh> mesh;                         // none: a plain node
    std::vector<std::shared_ptr<Material>> materials;  // one per sub-mesh
    bool skinned = false;
    std::vector<int> children;
  };
  std::string name = "Model";
  std::vector<NodeInfo> nodes;
  std::vector<int> roots;  // the scene's top nodes

  // A new copy of the node tree under a node named `name`, below `parent` (a root when null).
  Node* Instantiate(Scene& scene, Node* parent = nullptr) const;
};

// `binary` for .glb; `folder` is where a .gltf's external buffers and images are looked up;
// a URI that leads out of it is refused.
std::shared_ptr<Model> ParseGltfModel(std::string_view bytes, bool binary, const std::string& folder);
// The file's first mesh, with its first skin when it is skinned.
std::shared_ptr<Mesh> ParseGltfMesh(std::string_view bytes, bool binary, const std::string& folder);

}  // namespace engine
