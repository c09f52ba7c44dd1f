/*
 * Turns file bytes into render assets. RegisterRenderAssetKinds ties each asset type to its file
 * extensions and a loader, which passes the bytes to a parser here or in the glTF code. The JSON
 * parsers share ParseJson for syntax faults and report wrong contents through ThrowSchema with a
 * pointer to the offending value. Parsing a material can load further assets, because its textures
 * are fetched from the store by path.
 */
#include "engine/render/render_assets.h"

#include <cstdio>   // sscanf of hex colours
#include <string>   // texts

#include <nlohmann/json.hpp>  // material and primitive files
#include <stb_image.h>        // PNG decoding (the implementation is in Debian's libstb)

#include "engine/core/errors.h"              // FormatError
#include "engine/render/material.h"          // made here
#include "engine/render/mesh.h"              // made here
#include "engine/render/gltf_model.h"       // glTF files
#include "engine/render/procedural_mesh.h"   // primitives
#include "engine/render/texture.h"           // made here
#include "engine/resources/asset_kinds.h"    // registration
#include "engine/resources/json_error.h"     // pointers and positions
#include "engine/resources/resource_store.h" // textures named by materials

namespace engine {
namespace {
// Rethrows the library's syntax error as a FormatError with a position worked out from the byte
// offset, so callers meet one error type for bad text.
nlohmann::json ParseJson(std::string_view text) {
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    throw FormatError(JsonPositionText(text, e.byte) + ": " + JsonParseWhat(e));
  }
}

// Accepts an array or a hex string; any other shape falls through to the error at the end, which
// has to throw because no value is returned after it.
Colour ReadColour(const nlohmann::json& v, const std::string& at) {
  const char* expected = "a colour as [r, g, b, a] or \"#rrggbbaa\"";
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    // Alpha starts at 1, so a three-number array is opaque. Numbers are taken as they are, without
    // clamping to 0..1.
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
    // Checks every digit first, because sscanf would stop quietly at a bad one and leave the
    // remaining channels at their defaults. An empty string is fine here: s[0] is then the
    // terminating null.
    if (s[0] == '#' && (six || eight) && s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
      // Two digits per channel: "#ff8000" reads 255, 128, 0 and becomes about 1, 0.5, 0 with alpha
      // 1.
      std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b);
      // Offset 7 skips '#' and the six colour digits.
      if (eight) std::sscanf(s.c_str() + 7, "%2x", &a);
      return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
  }
  ThrowSchema(at, expected);
}

// Null means the key is absent, which callers treat as nothing to set; a key with the wrong type
// is an error. The pointer refers into doc and is valid only while doc lives.
const nlohmann::json* PropertyTable(const nlohmann::json& doc, const char* key) {
  auto it = doc.find(key);
  if (it == doc.end()) return nullptr;
  if (!it->is_object()) ThrowSchema(JsonPointerKey("", key), "an object of properties by name");
  return &*it;
}

}  // namespace

// Keys that are absent leave the new Material's own defaults in place, and unknown keys are
// ignored. With a null store the texture entries are still checked but not loaded.
std::shared_ptr<Material> ParseMaterial(std::string_view text, ResourceStore* store) {
  const nlohmann::json doc = ParseJson(text);
  if (!doc.is_object()) ThrowSchema("", "a material object");
  auto m = std::make_shared<Material>();
  if (auto it = doc.find("shader"); it != doc.end()) {
    if (!it->is_string()) ThrowSchema("/shader", "a shader name");
    m->SetShader(it->get<std::string>());
  }
  if (auto it = doc.find("blend"); it != doc.end()) {
    // A value that is not a string becomes "", which matches no mode and so ends in the same error
    // as an unknown name.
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
  // The final 4 makes stb deliver RGBA whatever the file holds; n receives the file's own channel
  // count and is not used.
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                          &w, &h, &n, 4);
  if (!pixels) throw FormatError(std::string("not a picture stb_image can read: ") + stbi_failure_reason());
  auto image = std::make_shared<OverlayImage>();
  image->width = w;
  image->height = h;
  image->channels = 4;
  // Copied so that the image owns its pixels; stb's buffer has to be released with
  // stbi_image_free, and only after the copy.
  image->pixels.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return std::make_shared<Texture>(std::move(image));
}

std::shared_ptr<Mesh> ParsePrimitiveMesh(std::string_view text) {
  const nlohmann::json doc = ParseJson(text);
  // The order matters: indexing a const JSON object needs the key to exist, so contains is asked
  // first.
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
  // Shapes use the parts of size that fit them: the plane ignores y, the cone and cylinder take x
  // as diameter and y as height, and the sphere takes x alone. A cylinder with [2, 3, 9] gets
  // radius 1 and height 3.
  if (name == "box") m = MakeBox(size);
  else if (name == "plane") m = MakePlane(size.x, size.z);
  else if (name == "diamond") m = MakeDiamond(size);
  else if (name == "cone") m = MakeCone(size.x / 2, size.y);
  else if (name == "cylinder") m = MakeCylinder(size.x / 2, size.y);
  else if (name == "sphere") m = MakeSphere(size.x / 2);
  else ThrowSchema("/primitive", "a primitive name: box, plane, diamond, cone, cylinder or sphere");
  return m;
}

// The glTF extensions are registered for both Model and Mesh, so one file can serve as either.
// Their loaders pass on whether the file is binary (.glb) and the folder it lies in.
void RegisterRenderAssetKinds(AssetKinds& kinds) {
  kinds.Register<Material>("material", {".json"}, [](const AssetSource& s) {
    return std::static_pointer_cast<Object>(ParseMaterial(s.bytes, &s.store));
  });
  kinds.Register<Texture>("texture", {".png"}, [](const AssetSource& s) {
    return std::static_pointer_cast<Object>(DecodePng(s.bytes));
  });
  kinds.Register<Model>("model", {".glb", ".gltf"}, [](const AssetSource& s) {
    auto model = ParseGltfModel(s.bytes, s.file.extension() == ".glb", s.file.parent_path().string());
    // Named after the file without its extension: "car.glb" gives "car".
    model->name = s.file.stem().string();
    return std::static_pointer_cast<Object>(model);
  });
  kinds.Register<Mesh>("mesh", {".glb", ".gltf", ".json"}, [](const AssetSource& s) {
    const std::string ext = s.file.extension().string();
    // JSON here describes a primitive; the other two extensions go to the glTF reader.
    if (ext == ".json") return std::static_pointer_cast<Object>(ParsePrimitiveMesh(s.bytes));
    return std::static_pointer_cast<Object>(ParseGltfMesh(s.bytes, ext == ".glb", s.file.parent_path().string()));
  });
}

}  // namespace engine
