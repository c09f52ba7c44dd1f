/*
 * The checks keep no state of their own; what must be remembered between calls lives in the
 * `reported` set the caller passes in. Mesh faults come back as text, stopping at the first one
 * found. The overlay pass copies no quads and hands out index ranges into the caller's list.
 */
#include "engine/render/render_checks.h"

#include "engine/core/log.h"            // one line per unknown shader
#include "engine/render/material.h"     // shader names
#include "engine/render/mesh.h"         // the data checked
#include "engine/render/shader_names.h" // the known shaders

namespace engine {

std::string CheckMesh(const Mesh& mesh) {
  if (mesh.indices.size() % 3 != 0) return "index count " + std::to_string(mesh.indices.size()) + " is not a multiple of 3";
  const std::size_t n = mesh.vertices.size();
  for (std::uint32_t i : mesh.indices)
    if (i >= n) return "index " + std::to_string(i) + " beyond " + std::to_string(n) + " vertices";
  for (std::size_t s = 0; s < mesh.submeshes.size(); ++s) {
    const SubMesh& sm = mesh.submeshes[s];
    // The cast makes the sum a size_t, so on a 64-bit build a large 32-bit start cannot wrap round
    // and slip under the limit.
    if (static_cast<std::size_t>(sm.firstIndex) + sm.indexCount > mesh.indices.size())
      return "sub-mesh " + std::to_string(s) + " runs past the indices";
  }
  if (!mesh.joints.empty() && (mesh.joints.size() != n || mesh.weights.size() != n))
    return "skin data does not match the " + std::to_string(n) + " vertices";
  // All four slots count whatever their weight, so an unused slot still needs a valid index.
  for (const auto& j : mesh.joints)
    for (int k = 0; k < 4; ++k)
      if (j[k] >= mesh.jointNames.size() && !mesh.jointNames.empty())
        return "joint index " + std::to_string(j[k]) + " beyond " + std::to_string(mesh.jointNames.size()) + " joints";
  return {};
}

bool SubMeshFits(const Mesh& mesh, std::size_t subMesh) { return subMesh < mesh.SubMeshCount(); }

std::string ChooseShader(const Material& material, std::unordered_set<std::string>& reported) {
  if (IsBuiltInShader(material.Shader())) return material.Shader();
  // insert() reports true only for a name not yet in the set, which limits the log to one line per
  // name.
  if (reported.insert(material.Shader()).second)
    Log::Error("render: unknown shader \"" + material.Shader() + "\", drawn unlit");
  return "unlit";
}

void ForEachOverlayRun(const OverlayList& list, const std::function<void(std::size_t, std::size_t)>& visit) {
  // A clip holds its minimum corner in x, y and its maximum in z, w. Touching is not overlapping:
  // a quad with max.x 10 against clip.x 10 is skipped.
  auto drawable = [](const OverlayQuad& q) {
    return q.max.x > q.min.x && q.max.y > q.min.y && q.clip.z > q.clip.x && q.clip.w > q.clip.y &&
           q.max.x > q.clip.x && q.min.x < q.clip.z && q.max.y > q.clip.y && q.min.y < q.clip.w;
  };
  std::size_t i = 0;
  const std::size_t n = list.quads.size();
  // Runs are half-open and a skipped quad ends one: two matching quads, an empty one and a third
  // match give visit(0, 2) and visit(3, 4).
  while (i < n) {
    if (!drawable(list.quads[i])) {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (j < n && drawable(list.quads[j]) && list.quads[j].image == list.quads[i].image &&
           list.quads[j].clip == list.quads[i].clip)
      ++j;
    visit(i, j);
    i = j;
  }
}

}  // namespace engine
