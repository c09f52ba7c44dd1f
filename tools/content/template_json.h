// Small helpers the content writers share for writing templates, clips and meshes as JSON
// (the formats in docs/content-format.md), with keys in the order they are set.
#pragma once

#include <string>  // names and paths
#include <vector>  // material lists

#include <nlohmann/json.hpp>

namespace content {

using ordered = nlohmann::ordered_json;

inline ordered Vec(double x, double y, double z) { return ordered::array({x, y, z}); }

inline ordered Node(const std::string& name) {
  ordered n;
  n["name"] = name;
  return n;
}

inline ordered Component(const std::string& type, ordered fields = ordered::object()) {
  ordered c;
  c["type"] = type;
  if (!fields.empty()) c["fields"] = fields;
  return c;
}

inline ordered Renderer(const std::string& mesh, const std::vector<std::string>& materials) {
  ordered c;
  c["type"] = "MeshRenderer";
  c["fields"]["mesh"]["asset"] = mesh;
  c["fields"]["materials"] = ordered::array();
  for (const std::string& m : materials) c["fields"]["materials"].push_back(ordered{{"asset", m}});
  return c;
}

inline ordered Renderer(const std::string& mesh, const std::string& material) {
  return Renderer(mesh, std::vector<std::string>{material});
}

inline std::string Text(const ordered& j) { return j.dump(1) + "\n"; }

}  // namespace content
