// Animation content files: curves, clips and controllers read from JSON, and their asset
// kinds (anim_setup.h), so content and code load them by path (ResourceStore::LoadAsset).
//
//   curve       {"keys": [[0, 0], [0.5, 1, 0, 0], {"time": 1, "value": 0, "inSlope": -2}]}
//   clip        {"length": 1, "tracks": [{"path": "Body", "channel": "position",
//                                          "x": [[0, -1.3], [1, 1.3]]}]}
//   controller  {"layers": [{"name": "Base", "weight": 1, "default": "skating",
//                            "states": [{"name": "skating", "clip": "Anim/Skating",
//                                        "speed": 1, "loop": false, "next": "idle"}]}]}
//
// A key is [time, value], [time, value, inSlope, outSlope] or an object with those names; an
// omitted slope follows the straight line to the neighbouring key. Key times never decrease.
// Clip components: x, y, z for position, rotation (degrees) and scale; r, g, b, a for colour;
// "keys" for shown and alpha. A clip's length defaults to its last key time.
// Does: check everything (unknown names, numbers beyond float range, a state's next or the
// default naming no state, a clip that does not load) and raise FormatError
// "<JSON pointer>: <what was expected>" or "line:column: <parser message>".
// Does not: log; the resource store writes the one "RES:" line.
#pragma once

#include <functional>   // the clip source of a controller
#include <memory>       // loaded assets
#include <string>       // clip paths
#include <string_view>  // file text

namespace engine {

class AnimClip;
class AnimControllerAsset;
class AnimCurve;

using ClipSource = std::function<std::shared_ptr<const AnimClip>(const std::string& path)>;

std::shared_ptr<AnimCurve> ReadCurveFile(std::string_view text);
std::shared_ptr<AnimClip> ReadClipFile(std::string_view text);
// `clips` answers a clip by resource path, null when it cannot be loaded.
std::shared_ptr<AnimControllerAsset> ReadControllerFile(std::string_view text, const ClipSource& clips);

}  // namespace engine
