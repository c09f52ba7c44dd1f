// Animation controller asset: the layers of a character's animation and the named states on
// each, as content describes them. Shared by every controller component that plays it.
//
// Does: hold layers in order (a later layer overrides an earlier one where its clip animates
// something), each with a default weight, its states and the state it starts in; a state
// with its clip (none: the state animates nothing), speed, looping and the state it moves
// on to when it has played through. Answer a state's index by name.
// Does not: keep play positions (the component does) or load files (anim_files.h does).
#pragma once

#include <memory>  // clips shared with other controllers
#include <string>  // names
#include <vector>  // layers, states

#include "engine/anim/clip.h"    // what a state plays
#include "engine/core/object.h"  // assets are Objects

namespace engine {

struct AnimState {
  std::string name;
  std::shared_ptr<const AnimClip> clip;  // null: animates nothing
  std::string clipPath;                  // the clip's resource path, as content named it
  float speed = 1.0f;                    // clip seconds per second of frame time
  bool loop = false;                     // wrap at the end instead of stopping or moving on
  int next = -1;                         // index of the state that follows a played-through one
};

struct AnimLayer {
  std::string name;
  float weight = 1.0f;  // 0..1: how much the layer's values replace those below it
  int defaultState = 0;
  std::vector<AnimState> states;

  // Index of the state with that name; -1 when none.
  int FindState(const std::string& stateName) const;
};

class AnimControllerAsset : public Object {
public:
  AnimControllerAsset() = default;
  explicit AnimControllerAsset(std::vector<AnimLayer> layers) : layers_(std::move(layers)) {}

  const std::vector<AnimLayer>& Layers() const { return layers_; }

private:
  std::vector<AnimLayer> layers_;
};

}  // namespace engine
