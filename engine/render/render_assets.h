// Render assets: the loaders of the three render asset kinds the resource store reads by path.
//
//   material  <path>.json   {"shader": "lit", "blend": "opaque" | "alpha" | "additive",
//                            "floats": {"_IsSpeed": 0}, "colours": {"_Color": [r, g, b, a] or
//                            "#rrggbbaa"}, "textures": {"_MainTex": "Textures/Road"}}
//   texture   <path>.png    RGBA pixels (stb_image)
//   mesh      <path>.glb, <path>.gltf (the first mesh of the file, its primitives as sub-meshes,
//             with its skin's joints), or <path>.json {"primitive": "box", "size": [x, y, z]}
//   model     <path>.glb, <path>.gltf: the whole file — nodes, meshes, skins, base colours —
//             to build as scene nodes (gltf_model.h)
//
// Does: parse and check; a fault raises FormatError naming the JSON pointer or the glTF
// problem, which the store turns into its one "RES:" line. glTF's right-handed axes (x to the
// left of its forward +z) are mirrored on x into ours (x right), which also turns every
// triangle's winding round. Does not: cache (the store does) or touch a device.
#pragma once

#include <memory>       // loaded assets
#include <string_view>  // file bytes

namespace engine {

class AssetKinds;
class Material;
class Mesh;
class ResourceStore;
class Texture;

void RegisterRenderAssetKinds(AssetKinds& kinds);

std::shared_ptr<Material> ParseMaterial(std::string_view json, ResourceStore* store);
std::shared_ptr<Texture> DecodePng(std::string_view bytes);
std::shared_ptr<Mesh> ParsePrimitiveMesh(std::string_view json);

}  // namespace engine
