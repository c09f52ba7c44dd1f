/*
 * Collects coloured triangles into sub-meshes and writes them as one self-contained glTF document.
 * Use picks the sub-mesh that Triangle, Quad and Box append to; each holds parallel lists of
 * positions, normals and colours, plus indices into them. Faces never share vertices, so each can
 * keep its own normals. Geometry stays in the builder's axes until GltfText mirrors it and packs
 * it into a base64 buffer.
 */
#include "tools/content/mesh_builder.h"

#include <algorithm>  // min, max
#include <cmath>      // cos, sin
#include <cstring>    // memcpy into the buffer
#include <stdexcept>  // empty sub-meshes

#include <glm/geometric.hpp>  // cross, normalize
#include <nlohmann/json.hpp>  // the glTF document

#include "engine/serialization/base64.h"  // the buffer's text

namespace content {

// Returning to an earlier index appends to what is there. Indices jumped over become empty
// sub-meshes, which GltfText refuses: after Use(2), 0 and 1 need triangles too.
void MeshBuilder::Use(std::size_t index) {
  if (subs_.size() <= index) subs_.resize(index + 1);
  current_ = index;
}

// The normal is the cross product of b - a and c - a, so the corner order decides which way the
// face looks. The corners must not lie on one line, or the product is zero and has no direction to
// normalise.
void MeshBuilder::Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 colour) {
  Sub& s = subs_[current_];
  const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
  for (const glm::vec3& p : {a, b, c}) {
    // Taken before the position is added, so it is the index of the vertex about to be stored.
    s.indices.push_back(static_cast<std::uint32_t>(s.positions.size()));
    s.positions.push_back(p);
    s.normals.push_back(n);
    s.colours.push_back(colour);
  }
}

// The normal comes from a, b and c alone, so d should lie in their plane for the shading to be
// right.
void MeshBuilder::Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 colour) {
  Sub& s = subs_[current_];
  const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
  const auto first = static_cast<std::uint32_t>(s.positions.size());
  for (const glm::vec3& p : {a, b, c, d}) {
    s.positions.push_back(p);
    s.normals.push_back(n);
    s.colours.push_back(colour);
  }
  // Two triangles, a b c and a c d, share the diagonal's vertices: with first at 8 the indices are
  // 8, 9, 10, 8, 10, 11.
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) s.indices.push_back(first + i);
}

// Takes a normal per corner, for surfaces that should shade as curved. The normals affect shading
// only; the corner order still sets the winding.
void MeshBuilder::Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, const glm::vec3 (&normals)[4], glm::vec4 colour) {
  Sub& s = subs_[current_];
  const auto first = static_cast<std::uint32_t>(s.positions.size());
  const glm::vec3 corners[4] = {a, b, c, d};
  for (int i = 0; i < 4; ++i) {
    s.positions.push_back(corners[i]);
    s.normals.push_back(glm::normalize(normals[i]));
    s.colours.push_back(colour);
  }
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) s.indices.push_back(first + i);
}

// The centre is added after the turn, so the box spins about its own vertical axis. At a yaw of 90
// degrees a corner offset of (0, 0, 1) becomes (1, 0, 0).
void MeshBuilder::Box(glm::vec3 centre, glm::vec3 size, glm::vec4 colour, float yawDegrees) {
  const glm::vec3 h = size * 0.5f;
  const float a = yawDegrees * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
  // Turning about y: x' = x cos + z sin, z' = -x sin + z cos (positive yaw turns forward to the right).
  auto at = [&](float x, float y, float z) { return centre + glm::vec3(x * c + z * s, y, -x * s + z * c); };
  // Front, back, right, left, top, bottom, with corners ordered so that each normal points
  // outwards. This holds for positive sizes; one negative component would turn the normals
  // inwards.
  Quad(at(-h.x, -h.y, h.z), at(h.x, -h.y, h.z), at(h.x, h.y, h.z), at(-h.x, h.y, h.z), colour);
  Quad(at(h.x, -h.y, -h.z), at(-h.x, -h.y, -h.z), at(-h.x, h.y, -h.z), at(h.x, h.y, -h.z), colour);
  Quad(at(h.x, -h.y, h.z), at(h.x, -h.y, -h.z), at(h.x, h.y, -h.z), at(h.x, h.y, h.z), colour);
  Quad(at(-h.x, -h.y, -h.z), at(-h.x, -h.y, h.z), at(-h.x, h.y, h.z), at(-h.x, h.y, -h.z), colour);
  Quad(at(-h.x, h.y, h.z), at(h.x, h.y, h.z), at(h.x, h.y, -h.z), at(-h.x, h.y, -h.z), colour);
  Quad(at(-h.x, -h.y, -h.z), at(h.x, -h.y, -h.z), at(h.x, -h.y, h.z), at(-h.x, -h.y, h.z), colour);
}

std::string MeshBuilder::GltfText() const {
  using nlohmann::ordered_json;
  std::vector<std::uint8_t> bytes;
  // Appends a block and returns its offset. Every block is made of 4-byte values, so the offsets
  // stay aligned as glTF requires without padding.
  auto put = [&](const void* data, std::size_t size) {
    const std::size_t at = bytes.size();
    bytes.resize(at + size);
    std::memcpy(bytes.data() + at, data, size);
    return at;
  };
  ordered_json views = ordered_json::array(), accessors = ordered_json::array(), primitives = ordered_json::array();
  auto view = [&](std::size_t offset, std::size_t length, int target) {
    views.push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", length}, {"target", target}});
    return views.size() - 1;
  };
  for (const Sub& s : subs_) {
    // An empty sub-mesh would move the later ones onto the wrong material slots.
    if (s.indices.empty()) throw std::logic_error("a mesh with an empty sub-mesh");
    // Mirrored on x into glTF's axes; the mirror turns the winding, so each triangle is
    // written a, c, b.
    std::vector<float> pos, nrm, col;
    // Starts inside out so the first vertex sets both bounds. They are taken from the mirrored
    // points, since glTF wants the limits of the positions as stored.
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (std::size_t i = 0; i < s.positions.size(); ++i) {
      const glm::vec3 p(-s.positions[i].x, s.positions[i].y, s.positions[i].z);
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
      pos.insert(pos.end(), {p.x, p.y, p.z});
      nrm.insert(nrm.end(), {-s.normals[i].x, s.normals[i].y, s.normals[i].z});
      col.insert(col.end(), {s.colours[i].r, s.colours[i].g, s.colours[i].b, s.colours[i].a});
    }
    std::vector<std::uint32_t> idx;
    for (std::size_t i = 0; i + 2 < s.indices.size(); i += 3) idx.insert(idx.end(), {s.indices[i], s.indices[i + 2], s.indices[i + 1]});
    const std::size_t n = s.positions.size();
    // The four accessors must be added in this order, as the primitive finds them by distance from
    // first. The second sub-mesh has first at 4, so its normals are 5, colours 6 and indices 7.
    const std::size_t first = accessors.size();
    // In glTF, target 34962 marks vertex data and 34963 indices; component type 5126 is a 32-bit
    // float and 5125 an unsigned 32-bit integer.
    accessors.push_back({{"bufferView", view(put(pos.data(), pos.size() * 4), pos.size() * 4, 34962)},
                         {"componentType", 5126}, {"count", n}, {"type", "VEC3"},
                         {"min", {lo.x, lo.y, lo.z}}, {"max", {hi.x, hi.y, hi.z}}});
    accessors.push_back({{"bufferView", view(put(nrm.data(), nrm.size() * 4), nrm.size() * 4, 34962)},
                         {"componentType", 5126}, {"count", n}, {"type", "VEC3"}});
    accessors.push_back({{"bufferView", view(put(col.data(), col.size() * 4), col.size() * 4, 34962)},
                         {"componentType", 5126}, {"count", n}, {"type", "VEC4"}});
    accessors.push_back({{"bufferView", view(put(idx.data(), idx.size() * 4), idx.size() * 4, 34963)},
                         {"componentType", 5125}, {"count", idx.size()}, {"type", "SCALAR"}});
    // One primitive per sub-mesh, in the order of their indices.
    primitives.push_back({{"attributes", {{"POSITION", first}, {"NORMAL", first + 1}, {"COLOR_0", first + 2}}},
                          {"indices", first + 3}});
  }
  ordered_json doc;
  doc["asset"] = {{"version", "2.0"}, {"generator", "beatskate write_templates"}};
  doc["scene"] = 0;
  doc["scenes"] = ordered_json::array({{{"nodes", {0}}}});
  doc["nodes"] = ordered_json::array({{{"mesh", 0}}});
  doc["meshes"] = ordered_json::array({{{"primitives", primitives}}});
  doc["accessors"] = accessors;
  doc["bufferViews"] = views;
  // The byteLength is the size of the raw bytes, not of the longer base64 text.
  doc["buffers"] = ordered_json::array(
      {{{"byteLength", bytes.size()}, {"uri", "data:application/octet-stream;base64," + engine::Base64Encode(bytes)}}});
  return doc.dump() + "\n";
}

}  // namespace content
