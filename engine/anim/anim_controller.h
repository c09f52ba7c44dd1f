// AnimController: the component that plays an animation controller asset on its node and the
// nodes below it.
//
// Each layer has one current state and a normalized time in it (0 start, 1 end of its clip).
// Play starts a state — from its start, or at a given normalized time — and the current state
// changes at once, so a query right after answers the new state. Every animation step (the
// scene's AnimSystem, once a frame after tweens) advances each layer by frame time × the
// state's speed, except a layer played since the last step: it shows exactly the time it was
// played at. A state that has played through loops, moves on to its next state (its end pose
// is still written in that step, under the next state's), or holds its last pose. Then the pose is written: layers in order, each replacing, with its weight, the
// components its current clip keys — nothing else. A component no layer keys this frame keeps
// whatever the node has (a tween's or the game's write).
//
// Blending: the base of a blend is the rest value a component had before the controller
// first animated it; rotations blend their Euler components (as clips key them), the shown flag is
// shown at 0.5 or more, colour and alpha go through the node's Tinted component.
// Does: bind tracks to nodes by path on the first step after SetController (a missing node
// logs one "ANIM:" line and that track is skipped; a Tinted component found later still
// binds). Does not: load assets, cross-fade between states, or animate while disabled or on a
// hidden node.
#pragma once

#include <array>    // component values
#include <cstdint>  // component masks
#include <memory>   // the shared asset
#include <string>   // state names
#include <vector>   // layers, targets

#include "engine/anim/anim_controller_asset.h"  // what is played
#include "engine/scene/behaviour.h"             // a component on a node

namespace engine {

class Node;
class Tinted;

class AnimController : public Behaviour {
public:
  // The asset played; a content field ({"asset": "Anim/Runner"}). The component takes a new
  // value up when it is created and at the next step or play call after a change.
  std::shared_ptr<AnimControllerAsset> controller;

  // Sets `controller` and starts every layer in its default state at its default weight.
  void SetController(std::shared_ptr<AnimControllerAsset> asset);
  const std::shared_ptr<AnimControllerAsset>& Controller() const { return controller; }

  // Starts `state` on `layer` from its start, or at `normalizedTime` (wrapped into 0..1 for a
  // looping state, clamped to 0..1 otherwise). An unknown layer or state logs one "ANIM:" line
  // and changes nothing.
  void Play(const std::string& state, int layer = 0);
  void Play(const std::string& state, int layer, float normalizedTime);

  // The name of the layer's current state; "" for a layer that does not exist.
  const std::string& CurrentState(int layer) const;
  bool IsInState(int layer, const std::string& state) const { return CurrentState(layer) == state; }
  float NormalizedTime(int layer) const;
  int LayerCount() const { return static_cast<int>(layers_.size()); }
  int LayerIndex(const std::string& name) const;  // -1 when none
  float LayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);  // clamped to 0..1

  // One animation step of dt seconds: advance, then write the pose (see above).
  void Step(float dt);

protected:
  void OnCreate() override { TakeUpController(); }
  void OnEnable() override;
  void OnDisable() override;

private:
  struct LayerRun {
    int state = 0;
    float time = 0.0f;  // normalized
    float weight = 1.0f;
    bool held = false;  // played since the last step: show `time` as it is
    int ended = -1;     // a state that played through into `state` this step
  };
  // One animated (node, channel) pair; alpha tracks share the colour target (component 3).
  struct Target {
    std::string path;
    AnimChannel channel = AnimChannel::Position;
    Ref<Node> node;
    Node* live = nullptr;      // node while it lives, refreshed at the start of each step
    Ref<Behaviour> tintOwner;  // the behaviour that is `tint`, checked before each use
    Tinted* tint = nullptr;
    std::array<float, 4> rest{};
    std::array<float, 4> value{};
    uint8_t restKnown = 0;  // components whose rest value was read
    uint8_t touched = 0;    // components keyed this step
  };

  void TakeUpController();  // prepares the layers when `controller` changed
  void Bind();
  int TargetFor(const std::string& path, AnimChannel trackChannel);
  void Blend(const AnimState& state, std::size_t layer, int stateIndex, float time, float weight);
  bool FindTint(Target& t);
  std::array<float, 4> Read(Target& t);
  void Write(Target& t);
  void Advance(LayerRun& run, const AnimLayer& layer, float dt) const;
  bool CheckLayer(int layer, const std::string& state) const;

  std::shared_ptr<const AnimControllerAsset> asset_;  // the one the layers were prepared for
  std::vector<LayerRun> layers_;
  std::vector<Target> targets_;
  std::vector<std::vector<std::vector<int>>> trackTargets_;  // [layer][state][track] -> target
  bool bound_ = false;
  bool joined_ = false;  // in the scene's AnimSystem
};

}  // namespace engine
