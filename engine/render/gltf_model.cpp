/*
 * Reads glTF bytes into engine meshes and node trees, and builds those trees in a scene. Both
 * parse functions go through Load, which lets tinygltf decode the file with file access replaced
 * by the callbacks here; ReadMesh and ReadPose then convert geometry and poses, mirroring x
 * throughout so that vertices, joint matrices and nodes agree. ParseGltfModel also checks that the
 * nodes form a tree, and Build's recursion depends on that. Content that breaks these checks ends
 * in a FormatError.
 */
#include "engine/render/gltf_model.h"

#include <algorithm>  // find_if, mismatch
#include <cstring>    // memcpy of accessor data
#include <filesystem> // external files kept inside the file's folder
#include <fstream>    // external files read
#include <iterator>   // istreambuf_iterator
#include <string>     // names

#include <tiny_gltf.h>  // glTF 2.0 (the implementation is in Debian's libtinygltf)

#include "engine/core/errors.h"          // FormatError
#include "engine/render/material.h"      // base colours
#include "engine/render/mesh.h"          // made here
#include "engine/render/mesh_renderer.h" // on built nodes
#include "engine/render/skinned_mesh_renderer.h"  // on built skinned nodes
#include "engine/scene/node.h"           // built nodes
#include "engine/scene/scene.h"          // where they are built

namespace engine {
namespace {
// glTF's x points to the left of its forward +z; ours to the right. Mirroring x on both sides
// keeps a matrix meaning the same thing in our axes.
const glm::mat4 kMirror(glm::vec4(-1, 0, 0, 0), glm::vec4(0, 1, 0, 0), glm::vec4(0, 0, 1, 0), glm::vec4(0, 0, 0, 1));

// The accessor's elements as floats, `components` per element; empty when absent.
std::vector<float> ReadFloats(const tinygltf::Model& m, int accessorIndex, int components) {
  std::vector<float> out;
  // A negative index is how both tinygltf and AttributeOf say "not there", so optional attributes
  // can be read without asking first.
  if (accessorIndex < 0) return out;
  if (accessorIndex >= static_cast<int>(m.accessors.size())) throw FormatError("accessor " + std::to_string(accessorIndex) + " does not exist");
  const tinygltf::Accessor& a = m.accessors[static_cast<std::size_t>(accessorIndex)];
  if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size())) throw FormatError("accessor " + std::to_string(accessorIndex) + " has no buffer view");
  const tinygltf::BufferView& view = m.bufferViews[static_cast<std::size_t>(a.bufferView)];
  if (view.buffer < 0 || view.buffer >= static_cast<int>(m.buffers.size())) throw FormatError("buffer view " + std::to_string(a.bufferView) + " has no buffer");
  const auto& data = m.buffers[static_cast<std::size_t>(view.buffer)].data;
  // tinygltf answers -1 for types it does not know. The test below turns that away before the two
  // numbers are multiplied into an element size.
  const int have = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
  const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
  if (have != components || size <= 0) throw FormatError("accessor " + std::to_string(accessorIndex) + " has the wrong type");
  const std::size_t element = static_cast<std::size_t>(have * size);
  // A byteStride of 0 means tightly packed, so the step is then the element itself; interleaved
  // data names a larger one. Either way it is above 0, which the division below needs.
  const std::size_t stride = view.byteStride ? view.byteStride : element;
  // Every sum and product is checked before it is made: a file's offsets and counts are any
  // 64-bit numbers, and a product that wrapped round would pass a check and read far past.
  const std::size_t start = view.byteOffset + a.byteOffset;
  // The first element must fit, then the remaining bytes give the number of further steps. With 48
  // bytes, start 0 and element and stride 12, (48 - 0 - 12) / 12 = 3, so count may be at most 4.
  // Subtracting only after start is known to be within the data keeps the unsigned numbers from
  // wrapping.
  const bool fits = start >= view.byteOffset && start <= data.size() && element <= data.size() - start &&
                    (a.count == 0 || a.count - 1 <= (data.size() - start - element) / stride);
  if (a.count > 0 && !fits) throw FormatError("accessor " + std::to_string(accessorIndex) + " runs past its buffer");
  // Reserved only after the range check, so a file with a made-up count is refused before it can
  // ask for memory.
  out.reserve(a.count * static_cast<std::size_t>(components));
  for (std::size_t i = 0; i < a.count; ++i) {
    const unsigned char* p = data.data() + start + i * stride;
    for (int c = 0; c < components; ++c) {
      // Values are copied out with memcpy because nothing guarantees that an offset in the file is
      // aligned for the type. Normalised integers are scaled to 0..1, so byte 51 becomes 0.2;
      // others keep their value, as joint and vertex indices need.
      const unsigned char* q = p + c * size;
      float v = 0;
      switch (a.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&v, q, 4); break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = a.normalized ? *q / 255.0f : *q; break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          std::uint16_t s;
          std::memcpy(&s, q, 2);
          v = a.normalized ? s / 65535.0f : s;
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
          std::uint32_t s;
          std::memcpy(&s, q, 4);
          v = static_cast<float>(s);
          break;
        }
        default: throw FormatError("accessor " + std::to_string(accessorIndex) + " has an unsupported component type");
      }
      out.push_back(v);
    }
  }
  return out;
}

// The -1 for a missing attribute goes straight into ReadFloats, which answers with an empty list.
int AttributeOf(const tinygltf::Primitive& p, const char* name) {
  auto it = p.attributes.find(name);
  return it == p.attributes.end() ? -1 : it->second;
}
// A .gltf names its external buffers and images by URI. A URI that leads out of the file's own
// folder ("../../home/x", a symbolic link out) is refused, so a content file can never make
// the game read other files of the machine. Nothing is ever written.
struct GltfFolder {
  std::filesystem::path root;  // canonical
};

// Symbolic links and ".." are resolved first, then the paths are compared part by part: every part
// of the root must lead the file's path. Comparing text would take /data/cat2/x for a file inside
// /data/cat. A path that cannot be resolved counts as outside.
bool InsideFolder(const std::string& file, const GltfFolder& folder) {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::weakly_canonical(file, ec);
  if (ec) return false;
  auto [r, q] = std::mismatch(folder.root.begin(), folder.root.end(), p.begin(), p.end());
  return r == folder.root.end();
}

// An outside file "exists", so the read below reports the refusal (and whether such a file
// is there is never told).
bool GltfFileExists(const std::string& file, void* data) {
  const auto& folder = *static_cast<const GltfFolder*>(data);
  return !InsideFolder(file, folder) || std::filesystem::is_regular_file(file);
}

// Leaves the path as it is, so "~" or variables in a URI are not expanded into another place.
std::string GltfExpandPath(const std::string& file, void*) { return file; }

// Repeats the folder check itself, because GltfFileExists answers true for outside files. Messages
// are added to err, which may already hold text.
bool GltfReadFile(std::vector<unsigned char>* out, std::string* err, const std::string& file, void* data) {
  const auto& folder = *static_cast<const GltfFolder*>(data);
  if (!InsideFolder(file, folder)) {
    if (err) *err += "external file " + file + " is outside the glTF file's folder; refused\n";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (err) *err += "external file " + file + " cannot be read\n";
    return false;
  }
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool GltfWriteRefused(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err += "glTF files are never written\n";
  return false;
}

// Decodes the text or binary form. folder is where relative URIs start and also the limit for
// them; an empty one means the current folder. If reading fails, the exception carries tinygltf's
// error, or its warning when no error was given.
tinygltf::Model Load(std::string_view bytes, bool binary, const std::string& folder) {
  tinygltf::TinyGLTF reader;
  std::error_code ec;
  GltfFolder confined{std::filesystem::weakly_canonical(folder.empty() ? "." : folder, ec)};
  // tinygltf keeps only the address of confined, so that object has to live as long as the reader
  // is used; here both stay within this function.
  reader.SetFsCallbacks({&GltfFileExists, &GltfExpandPath, &GltfReadFile, &GltfWriteRefused, &confined});
  tinygltf::Model model;
  std::string error, warning;
  const bool ok = binary ? reader.LoadBinaryFromMemory(&model, &error, &warning, reinterpret_cast<const unsigned char*>(bytes.data()),
                                                       static_cast<unsigned>(bytes.size()), folder)
                         : reader.LoadASCIIFromString(&model, &error, &warning, bytes.data(),
                                                      static_cast<unsigned>(bytes.size()), folder);
  if (!ok) throw FormatError("not a glTF file tinygltf can read: " + (error.empty() ? warning : error));
  return model;
}

// Joins all primitives of a glTF mesh into one Mesh, each as a submesh in file order, so the
// material list that ParseGltfModel builds lines up with the submeshes. meshIndex must be valid,
// which both callers check; skinIndex may be -1 or out of range and then means no skin.
std::shared_ptr<Mesh> ReadMesh(const tinygltf::Model& model, std::size_t meshIndex, int skinIndex) {
  const tinygltf::Mesh& gm = model.meshes[meshIndex];
  auto mesh = std::make_shared<Mesh>();
  bool skinned = false;
  for (std::size_t pi = 0; pi < gm.primitives.size(); ++pi) {
    const tinygltf::Primitive& p = gm.primitives[pi];
    // tinygltf leaves mode at -1 when the file names none, and glTF's default is triangles.
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) throw FormatError("primitive " + std::to_string(pi) + " is not made of triangles");
    const std::vector<float> pos = ReadFloats(model, AttributeOf(p, "POSITION"), 3);
    if (pos.empty()) throw FormatError("primitive " + std::to_string(pi) + " has no positions");
    const std::size_t n = pos.size() / 3;
    const std::vector<float> nrm = ReadFloats(model, AttributeOf(p, "NORMAL"), 3);
    const std::vector<float> uv = ReadFloats(model, AttributeOf(p, "TEXCOORD_0"), 2);
    const std::vector<float> col = ReadFloats(model, AttributeOf(p, "COLOR_0"), 4);
    const std::vector<float> joints = ReadFloats(model, AttributeOf(p, "JOINTS_0"), 4);
    const std::vector<float> weights = ReadFloats(model, AttributeOf(p, "WEIGHTS_0"), 4);
    // The loops below index each list by vertex number, so a list that is present must have an
    // entry for every vertex: with 10 positions, 20 floats of texture coordinates, 30 of normals
    // and 40 of the others.
    for (const auto* list : {&nrm, &uv, &col, &joints, &weights}) {
      const std::size_t per = list == &uv ? 2 : list == &nrm ? 3 : 4;
      if (!list->empty() && list->size() != n * per) throw FormatError("primitive " + std::to_string(pi) + " has attributes of different lengths");
    }
    const bool hasSkin = !joints.empty() && !weights.empty();
    // Joints and weights run parallel to the vertices of the whole mesh. A mix of skinned and
    // plain primitives would leave them shorter and shift the entries of later vertices.
    if (pi > 0 && hasSkin != skinned) throw FormatError("primitive " + std::to_string(pi) + " is skinned unlike the others");
    skinned = hasSkin;
    // Each primitive counts its indices from 0, so they are shifted by the vertices already
    // collected.
    const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
    for (std::size_t i = 0; i < n; ++i) {
      MeshVertex v;
      v.position = {-pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]};  // mirrored on x into our axes
      if (!nrm.empty()) v.normal = {-nrm[i * 3], nrm[i * 3 + 1], nrm[i * 3 + 2]};
      if (!uv.empty()) v.uv = {uv[i * 2], uv[i * 2 + 1]};
      if (!col.empty()) v.colour = {col[i * 4], col[i * 4 + 1], col[i * 4 + 2], col[i * 4 + 3]};
      mesh->vertices.push_back(v);
      if (hasSkin) {
        mesh->joints.emplace_back(joints[i * 4], joints[i * 4 + 1], joints[i * 4 + 2], joints[i * 4 + 3]);
        mesh->weights.emplace_back(weights[i * 4], weights[i * 4 + 1], weights[i * 4 + 2], weights[i * 4 + 3]);
      }
    }
    std::vector<float> idx;
    if (p.indices >= 0) {
      idx = ReadFloats(model, p.indices, 1);
    } else {
      // Without indices the vertices are taken in order, three to a triangle, so both cases share
      // the code below.
      for (std::size_t i = 0; i < n; ++i) idx.push_back(static_cast<float>(i));
    }
    if (idx.size() % 3 != 0) throw FormatError("primitive " + std::to_string(pi) + " has an index count that is not a multiple of 3");
    SubMesh sm{static_cast<std::uint32_t>(mesh->indices.size()), static_cast<std::uint32_t>(idx.size())};
    for (std::size_t i = 0; i < idx.size(); i += 3) {  // the mirror turns the winding round
      // Swapping the last two corners restores the side the triangle faces. With base 4, the
      // triangle 0, 1, 2 is stored as 4, 6, 5.
      for (std::size_t k : {i, i + 2, i + 1}) {
        const auto local = static_cast<std::uint32_t>(idx[k]);
        if (local >= n) throw FormatError("primitive " + std::to_string(pi) + " has an index beyond its vertices");
        mesh->indices.push_back(base + local);
      }
    }
    mesh->submeshes.push_back(sm);
  }
  if (skinned && skinIndex >= 0 && skinIndex < static_cast<int>(model.skins.size())) {
    const tinygltf::Skin& skin = model.skins[static_cast<std::size_t>(skinIndex)];
    const std::vector<float> ibm = ReadFloats(model, skin.inverseBindMatrices, 16);
    for (std::size_t j = 0; j < skin.joints.size(); ++j) {
      const int node = skin.joints[j];
      if (node < 0 || node >= static_cast<int>(model.nodes.size())) throw FormatError("skin joint " + std::to_string(j) + " names no node");
      mesh->jointNames.push_back(model.nodes[static_cast<std::size_t>(node)].name);
      glm::mat4 m(1.0f);
      // Both glTF and glm store matrices by column, so 16 floats can be copied as they are. A
      // joint for which the file gives no matrix keeps the identity, glTF's default.
      if (ibm.size() >= (j + 1) * 16) std::memcpy(&m[0][0], &ibm[j * 16], sizeof(glm::mat4));
      // The same x mirror on both sides keeps the matrix meaning the same thing in our axes.
      mesh->inverseBind.push_back(kMirror * m * kMirror);
    }
  } else if (skinned) {
    // Weights without a usable skin have no joints to refer to, so they are dropped and the
    // geometry is kept.
    mesh->joints.clear();
    mesh->weights.clear();
  }
  mesh->Changed();
  return mesh;
}

// A node's local pose, mirrored: x of the position flips, and so do the y and z parts of the
// rotation (a turn about x reads the same in both axes, turns about y and z reverse).
void ReadPose(const tinygltf::Node& n, Model::NodeInfo& out) {
  if (n.matrix.size() == 16) {
    glm::mat4 m(1.0f);
    // The 16 numbers are stored by column: i = 13 is column 3, row 1, the y of the translation.
    for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = static_cast<float>(n.matrix[static_cast<std::size_t>(i)]);
    m = kMirror * m * kMirror;
    out.position = glm::vec3(m[3]);
    // The lengths of the first three columns are the scale; dividing each column by its length
    // leaves the rotation for quat_cast. This branch returns, so a matrix takes precedence over
    // separate translation, rotation and scale.
    out.scale = {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
    const glm::mat3 r(glm::vec3(m[0]) / out.scale.x, glm::vec3(m[1]) / out.scale.y, glm::vec3(m[2]) / out.scale.z);
    out.rotation = glm::quat_cast(r);
    return;
  }
  if (n.translation.size() == 3)
    out.position = {-static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]), static_cast<float>(n.translation[2])};
  if (n.rotation.size() == 4)  // glTF stores x, y, z, w
    out.rotation = glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                             -static_cast<float>(n.rotation[1]), -static_cast<float>(n.rotation[2]));
  if (n.scale.size() == 3)
    out.scale = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]), static_cast<float>(n.scale[2])};
}

// Creates the node and, by recursion, everything below it. It ends only because ParseGltfModel has
// refused loops and nodes with two parents. top is passed down unchanged, so each skinned renderer
// gets the model's top node as its rootBone, however deep it sits.
Node* Build(const Model& model, int index, Scene& scene, Node* parent, Node* top) {
  const Model::NodeInfo& info = model.nodes[static_cast<std::size_t>(index)];
  Node* node = scene.CreateNode(info.name, parent);
  node->SetLocalPosition(info.position);
  node->SetLocalRotation(info.rotation);
  node->SetLocalScale(info.scale);
  for (int child : info.children) Build(model, child, scene, node, top);
  if (info.mesh && info.skinned) {
    auto* r = node->AddBehaviour<SkinnedMeshRenderer>();
    // Only the shared pointer is copied, so all instances of a model use the same meshes and
    // materials, and a change to one shows in each.
    r->mesh = info.mesh;
    r->materials = info.materials;
    r->rootBone = top;
  } else if (info.mesh) {
    auto* r = node->AddBehaviour<MeshRenderer>();
    r->mesh = info.mesh;
    r->materials = info.materials;
  }
  return node;
}
}  // namespace

// The roots hang below one new node, so a model with several roots can still be moved as one, and
// the caller gets a single node back.
Node* Model::Instantiate(Scene& scene, Node* parent) const {
  Node* top = scene.CreateNode(name, parent);
  for (int r : roots) Build(*this, r, scene, top, top);
  return top;
}

// Takes only the file's first mesh, with its first skin if there is one. Nodes are not looked at,
// so their transforms are not applied to the vertices.
std::shared_ptr<Mesh> ParseGltfMesh(std::string_view bytes, bool binary, const std::string& folder) {
  const tinygltf::Model model = Load(bytes, binary, folder);
  if (model.meshes.empty()) throw FormatError("the glTF file holds no mesh");
  return ReadMesh(model, 0, model.skins.empty() ? -1 : 0);
}

// Converts materials, then nodes with their meshes, then checks the tree and picks the roots. Of a
// material only the base colour factor and the BLEND alpha mode are used.
std::shared_ptr<Model> ParseGltfModel(std::string_view bytes, bool binary, const std::string& folder) {
  const tinygltf::Model gltf = Load(bytes, binary, folder);
  auto model = std::make_shared<Model>();
  std::vector<std::shared_ptr<Material>> materials;
  for (const tinygltf::Material& gm : gltf.materials) {
    auto m = std::make_shared<Material>("lit");
    const auto& f = gm.pbrMetallicRoughness.baseColorFactor;
    if (f.size() == 4)
      m->SetColour("_Color", {static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]), static_cast<float>(f[3])});
    if (gm.alphaMode == "BLEND") m->SetBlend(BlendMode::Alpha);
    // Added for each glTF material without skipping, so a primitive's material number is also the
    // index here.
    materials.push_back(m);
  }
  auto plain = std::make_shared<Material>("lit");  // for primitives without a material
  // One mesh per (mesh, skin) pair the nodes use, shared by the nodes that use it.
  std::vector<std::pair<std::pair<int, int>, std::shared_ptr<Mesh>>> made;
  const int count = static_cast<int>(gltf.nodes.size());
  // The parent of each node, -1 for none so far. It is filled while children are read, and both
  // the loop check and the choice of roots use it.
  std::vector<int> parents(static_cast<std::size_t>(count), -1);
  for (int i = 0; i < count; ++i) {
    const tinygltf::Node& n = gltf.nodes[static_cast<std::size_t>(i)];
    Model::NodeInfo info;
    info.name = n.name.empty() ? "Node" + std::to_string(i) : n.name;
    ReadPose(n, info);
    for (int c : n.children) {
      // Refuses a child out of range, one that already has a parent and a node that names itself.
      // If nodes 0 and 2 both list 3, reading node 2 throws.
      if (c < 0 || c >= count || parents[static_cast<std::size_t>(c)] != -1 || c == i)
        throw FormatError("node " + std::to_string(i) + " has a child that is not a tree below it");
      parents[static_cast<std::size_t>(c)] = i;
      info.children.push_back(c);
    }
    if (n.mesh >= 0) {
      if (n.mesh >= static_cast<int>(gltf.meshes.size())) throw FormatError("node " + std::to_string(i) + " names no mesh");
      // The skin is part of the key because joint names and inverse bind matrices are stored in
      // the Mesh: a glTF mesh used once plain and once with skin 0 has the keys (0, -1) and (0, 0)
      // and becomes two meshes.
      const std::pair<int, int> key{n.mesh, n.skin};
      auto it = std::find_if(made.begin(), made.end(), [&](const auto& e) { return e.first == key; });
      if (it == made.end()) {
        made.emplace_back(key, ReadMesh(gltf, static_cast<std::size_t>(n.mesh), n.skin));
        it = made.end() - 1;
      }
      info.mesh = it->second;
      info.skinned = info.mesh->IsSkinned();
      for (const tinygltf::Primitive& p : gltf.meshes[static_cast<std::size_t>(n.mesh)].primitives)
        info.materials.push_back(p.material >= 0 && p.material < static_cast<int>(materials.size())
                                     ? materials[static_cast<std::size_t>(p.material)] : plain);
    }
    // Added in file order, so positions in this list equal glTF node numbers, which children and
    // roots store.
    model->nodes.push_back(std::move(info));
  }
  // A child listed before its parent was read is checked again here: every chain must end.
  for (int i = 0; i < count; ++i) {
    // Two nodes that name each other pass the test above, as each has just one parent. Walking up
    // from either never reaches -1, and the third step exceeds the count of 2. In a proper tree
    // the walk takes at most count - 1 steps.
    int steps = 0;
    for (int at = i; parents[static_cast<std::size_t>(at)] != -1; at = parents[static_cast<std::size_t>(at)])
      if (++steps > count) throw FormatError("the glTF nodes form a loop");
  }
  // The file's default scene is used, or the first when none is named. Scene entries that have a
  // parent are passed over, so they are not built a second time besides their place in the tree.
  // If that scene does not exist, every node without a parent becomes a root.
  const int scene = gltf.defaultScene >= 0 ? gltf.defaultScene : 0;
  if (scene < static_cast<int>(gltf.scenes.size())) {
    for (int r : gltf.scenes[static_cast<std::size_t>(scene)].nodes)
      if (r >= 0 && r < count && parents[static_cast<std::size_t>(r)] == -1) model->roots.push_back(r);
  } else {
    for (int i = 0; i < count; ++i)
      if (parents[static_cast<std::size_t>(i)] == -1) model->roots.push_back(i);
  }
  return model;
}

}  // namespace engine
