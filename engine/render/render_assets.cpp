#include "engine/render/render_assets.h"

#include <cstdio>   // sscanf of hex colours
#include <cstring>  // memcpy of accessor data
#include <string>   // texts

#include <nlohmann/json.hpp>  // material and primitive files
#include <stb_image.h>        // PNG decoding (the implementation is in Debian's libstb)
#include <tiny_gltf.h>        // glTF 2.0 (the implementation is in Debian's libtinygltf)

#include "engine/core/errors.h"              // FormatError
#include "engine/render/material.h"          // made here
#include "engine/render/mesh.h"              // made here
#include "engine/render/procedural_mesh.h"   // primitives
#include "engine/render/texture.h"           // made here
#include "engine/resources/asset_kinds.h"    // registration
#include "engine/resources/json_error.h"     // pointers and positions
#include "engine/resources/resource_store.h" // textures named by materials

namespace engine {
namespace {
nlohmann::json ParseJson(std::string_view text) {
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    throw FormatError(JsonPositionText(text, e.byte) + ": " + JsonParseWhat(e));
  }
}

Colour ReadColour(const nlohmann::json& v, const std::string& at) {
  const char* expected = "a colour as [r, g, b, a] or \"#rrggbbaa\"";
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number()) ThrowSchema(JsonPointerIndex(at, i), "a number");
      c[i] = v[i].get<float>();
    }
    return {c[0], c[1], c[2], c[3]};
  }
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    const bool six = s.size() == 7, eight = s.size() == 9;
    if (s[0] == '#' && (six || eight) && s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
      std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b);
      if (eight) std::sscanf(s.c_str() + 7, "%2x", &a);
      return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
  }
  ThrowSchema(at, expected);
}

const nlohmann::json* PropertyTable(const nlohmann::json& doc, const char* key) {
  auto it = doc.find(key);
  if (it == doc.end()) return nullptr;
  if (!it->is_object()) ThrowSchema(JsonPointerKey("", key), "an object of properties by name");
  return &*it;
}

// The accessor's elements as floats, `components` per element; empty when absent.
std::vector<float> ReadFloats(const tinygltf::Model& m, int accessorIndex, int components) {
  std::vector<float> out;
  if (accessorIndex < 0) return out;
  if (accessorIndex >= static_cast<int>(m.accessors.size())) throw FormatError("accessor " + std::to_string(accessorIndex) + " does not exist");
  const tinygltf::Accessor& a = m.accessors[static_cast<std::size_t>(accessorIndex)];
  if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size())) throw FormatError("accessor " + std::to_string(accessorIndex) + " has no buffer view");
  const tinygltf::BufferView& view = m.bufferViews[static_cast<std::size_t>(a.bufferView)];
  if (view.buffer < 0 || view.buffer >= static_cast<int>(m.buffers.size())) throw FormatError("buffer view " + std::to_string(a.bufferView) + " has no buffer");
  const auto& data = m.buffers[static_cast<std::size_t>(view.buffer)].data;
  const int have = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
  const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
  if (have != components || size <= 0) throw FormatError("accessor " + std::to_string(accessorIndex) + " has the wrong type");
  const std::size_t stride = view.byteStride ? view.byteStride : static_cast<std::size_t>(have * size);
  const std::size_t start = view.byteOffset + a.byteOffset;
  if (a.count > 0 && start + stride * (a.count - 1) + static_cast<std::size_t>(have * size) > data.size())
    throw FormatError("accessor " + std::to_string(accessorIndex) + " runs past its buffer");
  out.reserve(a.count * static_cast<std::size_t>(components));
  for (std::size_t i = 0; i < a.count; ++i) {
    const unsigned char* p = data.data() + start + i * stride;
    for (int c = 0; c < components; ++c) {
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

int AttributeOf(const tinygltf::Primitive& p, const char* name) {
  auto it = p.attributes.find(name);
  return it == p.attributes.end() ? -1 : it->second;
}
}  // namespace

std::shared_ptr<Material> ParseMaterial(std::string_view text, ResourceStore* store) {
  const nlohmann::json doc = ParseJson(text);
  if (!doc.is_object()) ThrowSchema("", "a material object");
  auto m = std::make_shared<Material>();
  if (auto it = doc.find("shader"); it != doc.end()) {
    if (!it->is_string()) ThrowSchema("/shader", "a shader name");
    m->SetShader(it->get<std::string>());
  }
  if (auto it = doc.find("blend"); it != doc.end()) {
    const std::string b = it->is_string() ? it->get<std::string>() : "";
    if (b == "opaque") m->SetBlend(BlendMode::Opaque);
    else if (b == "alpha") m->SetBlend(BlendMode::Alpha);
    else if (b == "additive") m->SetBlend(BlendMode::Additive);
    else ThrowSchema("/blend", "\"opaque\", \"alpha\" or \"additive\"");
  }
  if (const auto* floats = PropertyTable(doc, "floats"))
    for (const auto& [name, v] : floats->items()) {
      if (!v.is_number()) ThrowSchema(JsonPointerKey("/floats", name), "a number");
      m->SetFloat(name, v.get<float>());
    }
  if (const auto* colours = PropertyTable(doc, "colours"))
    for (const auto& [name, v] : colours->items()) m->SetColour(name, ReadColour(v, JsonPointerKey("/colours", name)));
  if (const auto* textures = PropertyTable(doc, "textures"))
    for (const auto& [name, v] : textures->items()) {
      const std::string at = JsonPointerKey("/textures", name);
      if (!v.is_string()) ThrowSchema(at, "a texture's resource path");
      // A texture that cannot be loaded has logged its own line; the material samples white.
      if (store) m->SetTexture(name, store->LoadAsset<Texture>(v.get<std::string>()));
    }
  return m;
}

std::shared_ptr<Texture> DecodePng(std::string_view bytes) {
  int w = 0, h = 0, n = 0;
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                          &w, &h, &n, 4);
  if (!pixels) throw FormatError(std::string("not a picture stb_image can read: ") + stbi_failure_reason());
  auto image = std::make_shared<OverlayImage>();
  image->width = w;
  image->height = h;
  image->channels = 4;
  image->pixels.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return std::make_shared<Texture>(std::move(image));
}

std::shared_ptr<Mesh> ParsePrimitiveMesh(std::string_view text) {
  const nlohmann::json doc = ParseJson(text);
  if (!doc.is_object() || !doc.contains("primitive") || !doc["primitive"].is_string())
    ThrowSchema("/primitive", "a primitive name: box, plane, diamond, cone, cylinder or sphere");
  const std::string name = doc["primitive"].get<std::string>();
  glm::vec3 size(1.0f);
  if (auto it = doc.find("size"); it != doc.end()) {
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() || !(*it)[2].is_number())
      ThrowSchema("/size", "three numbers");
    size = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
  }
  std::shared_ptr<Mesh> m;
  if (name == "box") m = MakeBox(size);
  else if (name == "plane") m = MakePlane(size.x, size.z);
  else if (name == "diamond") m = MakeDiamond(size);
  else if (name == "cone") m = MakeCone(size.x / 2, size.y);
  else if (name == "cylinder") m = MakeCylinder(size.x / 2, size.y);
  else if (name == "sphere") m = MakeSphere(size.x / 2);
  else ThrowSchema("/primitive", "a primitive name: box, plane, diamond, cone, cylinder or sphere");
  return m;
}

std::shared_ptr<Mesh> ParseGltfMesh(std::string_view bytes, bool binary, const std::string& folder) {
  tinygltf::TinyGLTF reader;
  tinygltf::Model model;
  std::string error, warning;
  const bool ok = binary ? reader.LoadBinaryFromMemory(&model, &error, &warning, reinterpret_cast<const unsigned char*>(bytes.data()),
                                                       static_cast<unsigned>(bytes.size()), folder)
                         : reader.LoadASCIIFromString(&model, &error, &warning, bytes.data(),
                                                      static_cast<unsigned>(bytes.size()), folder);
  if (!ok) throw FormatError("not a glTF file tinygltf can read: " + (error.empty() ? warning : error));
  if (model.meshes.empty()) throw FormatError("the glTF file holds no mesh");
  const tinygltf::Mesh& gm = model.meshes.front();
  auto mesh = std::make_shared<Mesh>();
  bool skinned = false;
  for (std::size_t pi = 0; pi < gm.primitives.size(); ++pi) {
    const tinygltf::Primitive& p = gm.primitives[pi];
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) throw FormatError("primitive " + std::to_string(pi) + " is not made of triangles");
    const std::vector<float> pos = ReadFloats(model, AttributeOf(p, "POSITION"), 3);
    if (pos.empty()) throw FormatError("primitive " + std::to_string(pi) + " has no positions");
    const std::size_t n = pos.size() / 3;
    const std::vector<float> nrm = ReadFloats(model, AttributeOf(p, "NORMAL"), 3);
    const std::vector<float> uv = ReadFloats(model, AttributeOf(p, "TEXCOORD_0"), 2);
    const std::vector<float> col = ReadFloats(model, AttributeOf(p, "COLOR_0"), 4);
    const std::vector<float> joints = ReadFloats(model, AttributeOf(p, "JOINTS_0"), 4);
    const std::vector<float> weights = ReadFloats(model, AttributeOf(p, "WEIGHTS_0"), 4);
    for (const auto* list : {&nrm, &uv, &col, &joints, &weights}) {
      const std::size_t per = list == &uv ? 2 : list == &nrm ? 3 : 4;
      if (!list->empty() && list->size() != n * per) throw FormatError("primitive " + std::to_string(pi) + " has attributes of different lengths");
    }
    const bool hasSkin = !joints.empty() && !weights.empty();
    if (pi > 0 && hasSkin != skinned) throw FormatError("primitive " + std::to_string(pi) + " is skinned unlike the others");
    skinned = hasSkin;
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
      for (std::size_t i = 0; i < n; ++i) idx.push_back(static_cast<float>(i));
    }
    if (idx.size() % 3 != 0) throw FormatError("primitive " + std::to_string(pi) + " has an index count that is not a multiple of 3");
    SubMesh sm{static_cast<std::uint32_t>(mesh->indices.size()), static_cast<std::uint32_t>(idx.size())};
    for (std::size_t i = 0; i < idx.size(); i += 3) {  // the mirror turns the winding round
      for (std::size_t k : {i, i + 2, i + 1}) {
        const auto local = static_cast<std::uint32_t>(idx[k]);
        if (local >= n) throw FormatError("primitive " + std::to_string(pi) + " has an index beyond its vertices");
        mesh->indices.push_back(base + local);
      }
    }
    mesh->submeshes.push_back(sm);
  }
  if (skinned && !model.skins.empty()) {
    const tinygltf::Skin& skin = model.skins.front();
    const std::vector<float> ibm = ReadFloats(model, skin.inverseBindMatrices, 16);
    for (std::size_t j = 0; j < skin.joints.size(); ++j) {
      const int node = skin.joints[j];
      if (node < 0 || node >= static_cast<int>(model.nodes.size())) throw FormatError("skin joint " + std::to_string(j) + " names no node");
      mesh->jointNames.push_back(model.nodes[static_cast<std::size_t>(node)].name);
      glm::mat4 m(1.0f);
      if (ibm.size() >= (j + 1) * 16) std::memcpy(&m[0][0], &ibm[j * 16], sizeof(glm::mat4));
      // The same x mirror on both sides keeps the matrix meaning the same thing in our axes.
      const glm::mat4 mirror(glm::vec4(-1, 0, 0, 0), glm::vec4(0, 1, 0, 0), glm::vec4(0, 0, 1, 0), glm::vec4(0, 0, 0, 1));
      mesh->inverseBind.push_back(mirror * m * mirror);
    }
  } else if (skinned) {
    mesh->joints.clear();
    mesh->weights.clear();
  }
  mesh->Changed();
  return mesh;
}

void RegisterRenderAssetKinds(AssetKinds& kinds) {
  kinds.Register<Material>("material", {".json"}, [](const AssetSource& s) {
    return std::static_pointer_cast<Object>(ParseMaterial(s.bytes, &s.store));
  });
  kinds.Register<Texture>("texture", {".png"}, [](const AssetSource& s) {
    return std::static_pointer_cast<Object>(DecodePng(s.bytes));
  });
  kinds.Register<Mesh>("mesh", {".glb", ".gltf", ".json"}, [](const AssetSource& s) {
    const std::string ext = s.file.extension().string();
    if (ext == ".json") return std::static_pointer_cast<Object>(ParsePrimitiveMesh(s.bytes));
    return std::static_pointer_cast<Object>(ParseGltfMesh(s.bytes, ext == ".glb", s.file.parent_path().string()));
  });
}

}  // namespace engine
