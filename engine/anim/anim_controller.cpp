/*
 * Plays an asset's layers of states on a node and on nodes found by path from it. Enabling joins
 * the scene's AnimSystem; Play only picks a state and a start time, and Step does the rest. Step
 * moves each layer's clock, mixes the clips' keyed components layer by layer into shared targets,
 * then writes each touched target to its node once. Bind must have mapped tracks to targets before
 * Blend uses them, and a change of asset throws that mapping away.
 */
#include "engine/anim/anim_controller.h"

#include <algorithm>  // clamp
#include <cmath>      // fmod for looping

#include "engine/anim/anim_system.h"  // joining the scene's step
#include "engine/core/log.h"          // faults of play calls and bindings
#include "engine/scene/node.h"        // the animated nodes
#include "engine/scene/scene.h"       // the scene's AnimSystem
#include "engine/scene/tinted.h"      // colour and alpha

namespace engine {
namespace {

// CurrentState answers by reference, so its empty answer needs storage that outlives the call.
const std::string kNoState;

// Keeps the fraction of a turn, also when playing backwards: 2.25 gives 0.25, and -0.25 gives
// 0.75, since fmod keeps the sign.
float Wrap01(float t) {
  float w = std::fmod(t, 1.0f);
  if (w < 0.0f) w += 1.0f;
  return w;
}

}  // namespace

void AnimController::SetController(std::shared_ptr<AnimControllerAsset> asset) {
  controller = std::move(asset);
  TakeUpController();
}

// Play and Step call this first, so an asset assigned straight to the controller field is noticed
// too. The same asset again changes nothing and playback goes on. A different one drops the
// targets with their rest values, so the next rest pose is whatever the nodes hold then.
void AnimController::TakeUpController() {
  if (asset_ == controller) return;
  asset_ = controller;
  layers_.clear();
  targets_.clear();
  trackTargets_.clear();
  bound_ = false;
  if (!asset_) return;
  for (const AnimLayer& layer : asset_->Layers()) {
    LayerRun run;
    run.state = layer.defaultState;
    run.weight = layer.weight;
    layers_.push_back(run);
  }
}

bool AnimController::CheckLayer(int layer, const std::string& state) const {
  if (layer >= 0 && layer < LayerCount()) return true;
  const std::string who = GetNode() ? GetNode()->Name() : std::string("(no node)");
  Log::Error("ANIM: [" + who + "] no layer " + std::to_string(layer) + " to play \"" + state + "\" on" +
             (asset_ ? "" : " (no controller set)"));
  return false;
}

void AnimController::Play(const std::string& state, int layer) { Play(state, layer, 0.0f); }

void AnimController::Play(const std::string& state, int layer, float normalizedTime) {
  TakeUpController();
  if (!CheckLayer(layer, state)) return;
  const AnimLayer& l = asset_->Layers()[static_cast<std::size_t>(layer)];
  const int index = l.FindState(state);
  if (index < 0) {
    Log::Error("ANIM: [" + GetNode()->Name() + "] no state \"" + state + "\" on layer " + std::to_string(layer));
    return;
  }
  LayerRun& run = layers_[static_cast<std::size_t>(layer)];
  run.state = index;
  run.time = l.states[static_cast<std::size_t>(index)].loop ? Wrap01(normalizedTime) : std::clamp(normalizedTime, 0.0f, 1.0f);
  // Makes the next Advance leave the time alone, so the first step shows the pose that was asked
  // for.
  run.held = true;
}

const std::string& AnimController::CurrentState(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return kNoState;
  const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
  return asset_->Layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(run.state)].name;
}

float AnimController::NormalizedTime(int layer) const {
  return layer >= 0 && layer < LayerCount() ? layers_[static_cast<std::size_t>(layer)].time : 0.0f;
}

int AnimController::LayerIndex(const std::string& name) const {
  if (!asset_) return -1;
  const auto& layers = asset_->Layers();
  for (std::size_t i = 0; i < layers.size(); ++i)
    if (layers[i].name == name) return static_cast<int>(i);
  return -1;
}

float AnimController::LayerWeight(int layer) const {
  return layer >= 0 && layer < LayerCount() ? layers_[static_cast<std::size_t>(layer)].weight : 0.0f;
}

void AnimController::SetLayerWeight(int layer, float weight) {
  if (layer >= 0 && layer < LayerCount()) layers_[static_cast<std::size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

void AnimController::OnEnable() {
  if (joined_) return;
  GetScene().System<AnimSystem>().Add(*this);
  joined_ = true;
}

void AnimController::OnDisable() {
  if (!joined_) return;
  GetScene().System<AnimSystem>().Remove(*this);
  joined_ = false;
}

// Tracks with the same path and channel share one target, across states and layers, which is what
// lets layers mix. Alpha joins the colour target as its fourth component. Answers an index because
// targets_ may move as it grows.
int AnimController::TargetFor(const std::string& path, AnimChannel trackChannel) {
  const AnimChannel channel = trackChannel == AnimChannel::Alpha ? AnimChannel::Colour : trackChannel;
  for (std::size_t i = 0; i < targets_.size(); ++i)
    if (targets_[i].channel == channel && targets_[i].path == path) return static_cast<int>(i);
  Node* root = GetNode();
  Node* node = path.empty() ? root : root->FindChild(path);
  if (!node)  // logged once: the target stays, without a node
    Log::Error("ANIM: [" + root->Name() + "] no node \"" + path + "\" for a " + ChannelName(trackChannel) + " track");
  Target t;
  t.path = path;
  t.channel = channel;
  t.node = Ref<Node>(node);
  targets_.push_back(std::move(t));
  return static_cast<int>(targets_.size() - 1);
}

// Fills trackTargets_ as layer, state, track. A state without a clip still gets an empty list, so
// that state indices stay aligned.
void AnimController::Bind() {
  bound_ = true;
  const auto& layers = asset_->Layers();
  trackTargets_.assign(layers.size(), {});
  for (std::size_t l = 0; l < layers.size(); ++l) {
    for (const AnimState& state : layers[l].states) {
      std::vector<int> map;
      if (state.clip) {
        for (const ClipTrack& track : state.clip->Tracks()) map.push_back(TargetFor(track.path, track.channel));
      }
      trackTargets_[l].push_back(std::move(map));
    }
  }
}

// The tint is a raw pointer, good only while tintOwner is alive; after that the node's first live
// Tinted behaviour is taken instead.
bool AnimController::FindTint(Target& t) {
  if (t.tint && t.tintOwner) return true;
  t.tint = nullptr;
  Node* node = t.live;
  if (!node) return false;
  for (const auto& b : node->Behaviours()) {
    if (b->IsDestroyed()) continue;
    if (auto* tint = dynamic_cast<Tinted*>(b.get())) {
      t.tint = tint;
      t.tintOwner = Ref<Behaviour>(b);
      return true;
    }
  }
  return false;
}

std::array<float, 4> AnimController::Read(Target& t) {
  Node& n = *t.live;
  switch (t.channel) {
    case AnimChannel::Position: {
      const glm::vec3& p = n.LocalPosition();
      return {p.x, p.y, p.z, 0.0f};
    }
    case AnimChannel::Rotation: {
      const glm::vec3 e = n.LocalEulerAngles();
      return {e.x, e.y, e.z, 0.0f};
    }
    case AnimChannel::Scale: {
      const glm::vec3& s = n.LocalScale();
      return {s.x, s.y, s.z, 0.0f};
    }
    case AnimChannel::Shown: return {n.ShownSelf() ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f};
    case AnimChannel::Colour:
    case AnimChannel::Alpha: {
      const glm::vec4 c = t.tint->Tint();
      return {c.r, c.g, c.b, c.a};
    }
  }
  return {};
}

void AnimController::Write(Target& t) {
  Node& n = *t.live;
  // One bit per component: three components give the mask 7.
  const uint8_t all = static_cast<uint8_t>((1u << ChannelComponents(t.channel)) - 1u);
  std::array<float, 4> v = t.value;
  if ((t.touched & all) != all) {
    // Components no layer keyed this step keep what the node has now.
    const std::array<float, 4> now = Read(t);
    for (std::size_t c = 0; c < 4; ++c)
      if (!(t.touched & (1u << c))) v[c] = now[c];
  }
  switch (t.channel) {
    case AnimChannel::Position: n.SetLocalPosition({v[0], v[1], v[2]}); break;
    case AnimChannel::Rotation: n.SetLocalEulerAngles({v[0], v[1], v[2]}); break;
    case AnimChannel::Scale: n.SetLocalScale({v[0], v[1], v[2]}); break;
    case AnimChannel::Shown: n.SetShown(v[0] >= 0.5f); break;
    case AnimChannel::Colour:
    case AnimChannel::Alpha: t.tint->SetTint({v[0], v[1], v[2], v[3]}); break;
  }
}

// Time is a fraction of the clip: 0.5 s at speed 1 in a 2 s clip adds 0.25. Past the end a looping
// state wraps, a state with a successor hands over at time 0 (the overshoot is dropped), and any
// other stays at its last pose. A loop without length is treated as not looping.
void AnimController::Advance(LayerRun& run, const AnimLayer& layer, float dt) const {
  run.ended = -1;
  if (run.held) {
    run.held = false;
    return;
  }
  const AnimState& state = layer.states[static_cast<std::size_t>(run.state)];
  const float length = state.clip ? state.clip->Length() : 0.0f;
  if (length > 0.0f) run.time += dt * state.speed / length;
  else run.time = 1.0f;  // nothing to play: played through at once
  if (run.time < 1.0f && run.time >= 0.0f) return;
  if (state.loop && length > 0.0f) {
    run.time = Wrap01(run.time);
  } else if (run.time >= 1.0f && state.next >= 0) {
    run.ended = run.state;
    run.state = state.next;
    run.time = 0.0f;
  } else {
    run.time = std::clamp(run.time, 0.0f, 1.0f);
  }
}

// Mixes one state's pose into the targets' values; no node is written here.
void AnimController::Blend(const AnimState& state, std::size_t layer, int stateIndex, float time, float weight) {
  if (!state.clip) return;
  const float seconds = time * state.clip->Length();
  const auto& tracks = state.clip->Tracks();
  const auto& map = trackTargets_[layer][static_cast<std::size_t>(stateIndex)];
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    Target& t = targets_[static_cast<std::size_t>(map[i])];
    if (!t.live) continue;
    if (t.channel == AnimChannel::Colour && !FindTint(t)) continue;
    const ClipTrack& track = tracks[i];
    const std::size_t offset = track.channel == AnimChannel::Alpha ? 3 : 0;
    const std::size_t n = ChannelComponents(track.channel);
    for (std::size_t c = 0; c < n; ++c) {
      if (!track.Animates(c)) continue;
      const std::size_t tc = c + offset;
      const uint8_t bit = static_cast<uint8_t>(1u << tc);
      // The rest value is read once, before this controller first writes the component. Read
      // afresh each step, it would hold the last mixed result, and a partial weight would creep
      // towards the clip.
      if (!(t.restKnown & bit)) {
        t.rest[tc] = Read(t)[tc];
        t.restKnown |= bit;
      }
      if (!(t.touched & bit)) {
        t.value[tc] = t.rest[tc];
        t.touched |= bit;
      }
      const float v = track.Evaluate(c, seconds);
      // At weight 0.25, a value of 2 and a key of 6 give 3. The next layer starts from that 3.
      t.value[tc] = weight >= 1.0f ? v : t.value[tc] + (v - t.value[tc]) * weight;
    }
  }
}

void AnimController::Step(float dt) {
  TakeUpController();
  if (!asset_ || !GetNode()) return;
  if (!bound_) Bind();
  const auto& layers = asset_->Layers();
  // Layers of weight zero advance too, so one faded in later is already under way.
  for (std::size_t l = 0; l < layers.size(); ++l) Advance(layers_[l], layers[l], dt);

  for (Target& t : targets_) {
    t.touched = 0;
    t.live = t.node.Get();  // one liveness check per target and step
  }
  for (std::size_t l = 0; l < layers.size(); ++l) {
    const LayerRun& run = layers_[l];
    if (run.weight <= 0.0f) continue;
    const auto& states = layers[l].states;
    // A state that ended in this step first lays down its final pose, so components its successor
    // doesn't key still reach their last values.
    if (run.ended >= 0) Blend(states[static_cast<std::size_t>(run.ended)], l, run.ended, 1.0f, run.weight);
    Blend(states[static_cast<std::size_t>(run.state)], l, run.state, run.time, run.weight);
  }
  // Writes of the shown flag and of a tint run other code (enable callbacks, widgets), which
  // may destroy nodes: each target's node is looked up again, and the step stops if that
  // code destroyed this controller.
  for (Target& t : targets_) {
    if (IsDestroyed()) return;
    if (!t.touched) continue;
    t.live = t.node.Get();
    if (t.live && (t.channel != AnimChannel::Colour || FindTint(t))) Write(t);
  }
}

}  // namespace engine
