/*
 * Maps channels to their names and component counts, and evaluates tracks from cubics that
 * AnimClip prepares once at construction.
 */
#include "engine/anim/clip.h"

#include <utility>  // move

namespace engine {
namespace {
// Indexed by the AnimChannel value, so the order must match the enum, and the 6 in ChannelFromName
// must match the length.
constexpr const char* kChannelNames[] = {"position", "rotation", "scale", "shown", "colour", "alpha"};
}  // namespace

std::size_t ChannelComponents(AnimChannel channel) {
  switch (channel) {
    case AnimChannel::Position:
    case AnimChannel::Rotation:
    case AnimChannel::Scale: return 3;
    case AnimChannel::Colour: return 4;
    case AnimChannel::Shown:
    case AnimChannel::Alpha: return 1;
  }
  return 1;
}

const char* ChannelName(AnimChannel channel) { return kChannelNames[static_cast<int>(channel)]; }

bool ChannelFromName(const std::string& name, AnimChannel& out) {
  for (int i = 0; i < 6; ++i) {
    if (name == kChannelNames[i]) {
      out = static_cast<AnimChannel>(i);
      return true;
    }
  }
  return false;
}

float ClipTrack::Evaluate(std::size_t component, float seconds) const {
  const auto& k = keys[component];
  // A track not yet prepared by an AnimClip has no cubics and falls back to its raw keys.
  if (channel != AnimChannel::Shown)
    return cubics[component].Empty() ? EvaluateKeys(k, seconds) : cubics[component].Evaluate(seconds);
  // The shown flag holds each key's value until the next key.
  if (k.empty()) return 0.0f;
  // These exits leave FindSegment at least two keys and a time inside them. With keys [0, 1],
  // [0.5, 0], 0.3 seconds gives 1.
  if (k.size() == 1 || seconds <= k.front().time) return k.front().value;
  if (seconds >= k.back().time) return k.back().value;
  return k[FindSegment<CurveKey>(k, seconds).index].value;
}

AnimClip::AnimClip(float length, std::vector<ClipTrack> tracks) : length_(length), tracks_(std::move(tracks)) {
  for (ClipTrack& t : tracks_)
    for (std::size_t c = 0; c < 4; ++c) t.cubics[c] = CubicCurve(t.keys[c]);
}

}  // namespace engine
