// Render checks: the validation every renderer backend runs the same way, so the GL renderer
// and its headless twin accept, refuse and log alike.
//
// Does: check a mesh once per version (indices inside the vertices, sub-meshes inside the
// indices, skin data matching the vertices); choose the shader a material is drawn with (an
// unknown name falls back to "unlit" with one log line per name); split an overlay list into
// runs that one draw can cover (same image, same clip). Does not: draw.
#pragma once

#include <cstddef>        // run bounds
#include <functional>     // run visitor
#include <string>         // shader names
#include <unordered_set>  // names already reported

#include "engine/render/overlay.h"  // overlay runs

namespace engine {

class Material;
class Mesh;

// Empty when the mesh can be drawn; otherwise what is wrong with it.
std::string CheckMesh(const Mesh& mesh);
bool SubMeshFits(const Mesh& mesh, std::size_t subMesh);

// The shader to draw `material` with. Logs "render: unknown shader \"X\", drawn unlit" once per
// name into `reported`.
std::string ChooseShader(const Material& material, std::unordered_set<std::string>& reported);

// Calls visit(first, end) for each run of consecutive quads sharing an image and a clip
// rectangle; quads with an empty area or clip are skipped.
void ForEachOverlayRun(const OverlayList& list, const std::function<void(std::size_t, std::size_t)>& visit);

}  // namespace engine
