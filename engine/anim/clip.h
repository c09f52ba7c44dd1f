// Animation clips: keyed tracks over a length of time, each driving one channel of one node
// below the animated node (found by a path of child names, "" for the animated node itself).
//
// Channels: local position, local rotation (Euler degrees, component by component), local
// scale, the shown flag, and the colour or only the alpha of a Tinted component on the node
// (an interface widget). A track keys each component on its own; a component without keys is
// not animated, so a clip that keys only position.y leaves x and z to others.
// Does: evaluate a track at a time in seconds (cubic Hermite per component; the shown flag
// steps: at or above 0.5 the node is shown). Does not: find nodes or write them (the
// controller does), loop (the controller wraps time), or blend.
#pragma once

#include <array>    // components of a track
#include <cstddef>  // component counts
#include <string>   // node paths
#include <vector>   // tracks and keys

#include "engine/anim/curve.h"   // keys and their segment rule
#include "engine/core/object.h"  // assets are Objects

namespace engine {

enum class AnimChannel { Position, Rotation, Scale, Shown, Colour, Alpha };

// How many components a channel has: 3 for the pose channels, 4 for colour, 1 otherwise.
std::size_t ChannelComponents(AnimChannel channel);
// The channel's name in clip files: "position", "rotation", "scale", "shown", "colour",
// "alpha"; and back (false for an unknown name).
const char* ChannelName(AnimChannel channel);
bool ChannelFromName(const std::string& name, AnimChannel& out);

struct ClipTrack {
  std::string path;  // child names from the animated node, "a/b"; "" for the node itself
  AnimChannel channel = AnimChannel::Position;
  std::array<std::vector<CurveKey>, 4> keys;  // per component; empty: component not animated
  std::array<CubicCurve, 4> cubics;           // the keys prepared; filled by AnimClip

  bool Animates(std::size_t component) const { return !keys[component].empty(); }
  // The component's value at `seconds` (first/last key value outside the keys).
  float Evaluate(std::size_t component, float seconds) const;
};

class AnimClip : public Object {
public:
  AnimClip() = default;
  // Prepares every track's keys for evaluation.
  AnimClip(float length, std::vector<ClipTrack> tracks);

  // Seconds from normalized time 0 to 1; 0 for a clip that holds one pose.
  float Length() const { return length_; }
  const std::vector<ClipTrack>& Tracks() const { return tracks_; }

private:
  float length_ = 0.0f;
  std::vector<ClipTrack> tracks_;
};

}  // namespace engine
