/*
 * Owns the root nodes and drives their behaviours' callbacks: creation and enabling, first frames,
 * frames, delayed calls, application events and destruction. Live behaviours sit in one enabled
 * list, and each remembers its slot there. While RunFrames walks that list, destroyed nodes stay
 * linked and disabled entries move to a retired list; FlushDestroyed lets go of both once the walk
 * is over. Callbacks run through Guard and may change the scene, so many loops here work on copies
 * or check state again before a call.
 */
#include "engine/scene/scene.h"

#include <algorithm>  // sort, remove_if

#include "engine/core/errors.h"            // failure text
#include "engine/core/log.h"               // callback failures
#include "engine/reflect/type_registry.h"  // delayed calls by method name

namespace engine {
namespace {
// Ten steps of 0.1 add up to just under 1.0, so without this slack a call due at 1.0 would slip to
// the next frame.
constexpr double kDueSlack = 1e-9;  // frame times accumulate in floating point
constexpr int kMaxStartRounds = 64;

std::string ClassLabel(const Behaviour& b) { return TypeRegistry::Main().NameForLog(typeid(b)); }
}  // namespace

Scene::Scene() = default;

void Scene::ApplyPendingRotations() {
  for (Node* n : pendingRotations_) {
    n->TurnPendingRotation();
    n->pendingRotation_ = Node::PendingRotation::None;
  }
  pendingRotations_.clear();
}

Scene::~Scene() {
  // Everything still here dies with the scene; holders of Refs see it as destroyed.
  std::vector<Node*> stack;
  for (auto& r : roots_) stack.push_back(r.get());
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    for (auto& b : n->behaviours_) b->MarkDestroyed();
    n->MarkDestroyed();
    for (auto& c : n->children_) stack.push_back(c.get());
  }
}

Node* Scene::CreateNode(const std::string& name, Node* parent) {
  auto node = std::make_shared<Node>(*this, name);
  Node* raw = node.get();
  if (parent && !parent->IsDestroyed()) {
    node->parent_ = parent;
    parent->children_.push_back(std::move(node));
  } else {
    roots_.push_back(std::move(node));
  }
  return raw;
}

void Scene::AddRoot(std::shared_ptr<Node> node) { roots_.push_back(std::move(node)); }

std::shared_ptr<Node> Scene::TakeRoot(Node* node) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [node](auto& r) { return r.get() == node; });
  if (it == roots_.end()) return nullptr;
  auto self = *it;
  roots_.erase(it);
  return self;
}

void Scene::Destroy(Node* node) {
  if (IsGone(node)) return;
  if (node->ShownInHierarchy()) node->PropagateShown(false);  // OnDisable for the subtree
  DestroyTree(*node);
  if (walking_ > 0) {
    doomed_.push_back(std::static_pointer_cast<Node>(node->shared_from_this()));
  } else if (node->parent_) {
    node->DetachFromParent();
  } else {
    TakeRoot(node);
  }
}

void Scene::DestroyTree(Node& node) {
  for (auto& b : node.behaviours_) DestroyOne(*b);
  for (auto& c : node.children_)
    if (!c->IsDestroyed()) DestroyTree(*c);
  node.MarkDestroyed();
}

void Scene::DestroyOne(Behaviour& b) {
  if (b.IsDestroyed()) return;
  BehaviourBecameIdle(b);
  // OnDestroy pairs with OnCreate: a behaviour whose node was never shown gets neither. Pending
  // calls are cancelled after the mark, when ScheduleCall refuses new ones, so calls scheduled by
  // OnDestroy itself are dropped too.
  if (b.created_) Guard(b, "OnDestroy", [&] { b.OnDestroy(); });
  b.MarkDestroyed();
  CancelCalls(b, "");
}

void Scene::Destroy(Behaviour* behaviour) {
  if (IsGone(behaviour)) return;
  DestroyOne(*behaviour);
  Node* n = behaviour->node_;
  if (!n) return;
  auto& list = n->behaviours_;
  if (walking_ > 0) {
    strayBehaviours_ = true;  // the destroyed entry is skipped by every query; removed on flush
    return;
  }
  list.erase(std::remove_if(list.begin(), list.end(), [behaviour](auto& b) { return b.get() == behaviour; }),
             list.end());
}

void Scene::FlushDestroyed() {
  if (walking_ == 0) retired_.clear();
  if (walking_ > 0 || (doomed_.empty() && !strayBehaviours_)) return;
  auto doomed = std::move(doomed_);
  doomed_.clear();
  for (auto& n : doomed) {
    if (!n) continue;
    if (n->parent_) n->DetachFromParent();
    else TakeRoot(n.get());
  }
  if (!strayBehaviours_) return;
  strayBehaviours_ = false;
  // Drop destroyed behaviours left on live nodes.
  std::vector<Node*> stack;
  for (auto& r : roots_) stack.push_back(r.get());
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    auto& list = n->behaviours_;
    list.erase(std::remove_if(list.begin(), list.end(), [](auto& b) { return b->IsDestroyed(); }), list.end());
    for (auto& c : n->children_) stack.push_back(c.get());
  }
}

void Scene::KeepAcrossLoads(Node* node) {
  if (IsGone(node)) return;
  // UnloadScene looks at roots only, so a kept child must become a root first.
  if (node->parent_) node->SetParent(nullptr, true);
  if (!IsKeptAcrossLoads(node)) kept_.push_back(Ref<Node>(node));
}

bool Scene::IsKeptAcrossLoads(const Node* node) const {
  for (auto& k : kept_)
    if (k.Get() == node) return true;
  return false;
}

void Scene::UnloadScene() {
  // Iterates over a copy because Destroy removes entries from roots_. Roots created by callbacks
  // during the unload are not in it and survive.
  auto roots = roots_;
  for (auto& r : roots)
    if (!IsKeptAcrossLoads(r.get())) Destroy(r.get());
  kept_.erase(std::remove_if(kept_.begin(), kept_.end(), [](auto& k) { return !k.IsAlive(); }), kept_.end());
}

std::vector<Node*> Scene::Roots() const {
  std::vector<Node*> out;
  for (auto& r : roots_)
    if (!r->IsDestroyed()) out.push_back(r.get());
  return out;
}

Node* Scene::FindNode(const std::string& name) const {
  // Depth-first over shown nodes only.
  std::vector<Node*> stack;
  // Pushed in reverse so the first sibling is popped first: roots A (children B, C) and D are
  // visited as A, B, C, D. A hidden node cuts off its whole subtree.
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    if (n->IsDestroyed() || !n->shown_) continue;
    if (n->name_ == name) return n;
    for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(it->get());
  }
  return nullptr;
}

std::size_t Scene::NodeCount() const {
  std::size_t count = 0;
  std::vector<Node*> stack;
  for (auto& r : roots_) stack.push_back(r.get());
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    if (n->IsDestroyed()) continue;
    ++count;
    for (auto& c : n->children_) stack.push_back(c.get());
  }
  return count;
}

void Scene::ReportFailure(Behaviour& b, const char* what, std::exception_ptr failure) {
  std::string where = b.node_ ? " on node \"" + b.node_->Name() + "\"" : "";
  Log::Error(std::string(what) + " of " + ClassLabel(b) + where + " failed: " + FailureText(failure));
}

void Scene::BehaviourBecameLive(Behaviour& b) {
  if (b.IsDestroyed()) return;
  if (!b.created_) {
    // Set before the call so that OnCreate, if it toggles its node or itself, does not start a
    // second creation.
    b.created_ = true;
    Guard(b, "OnCreate", [&] { b.OnCreate(); });
  }
  // OnCreate may have destroyed, disabled or hidden the behaviour, or already brought it live
  // through a nested call, so everything is tested again.
  if (b.IsDestroyed() || !b.enabled_ || b.inEnabledList_ || !b.node_ || !b.node_->ShownInHierarchy()) return;
  b.inEnabledList_ = true;
  b.slot_ = enabled_.size();
  enabled_.push_back(std::static_pointer_cast<Behaviour>(b.shared_from_this()));
  if (!b.started_) pendingStart_.push_back(Ref<Behaviour>(&b));
  Guard(b, "OnEnable", [&] { b.OnEnable(); });
}

void Scene::BehaviourBecameIdle(Behaviour& b) {
  if (!b.inEnabledList_) return;
  b.inEnabledList_ = false;
  if (b.slot_ < enabled_.size() && enabled_[b.slot_].get() == &b) {
    // The slot is emptied, not erased, so other behaviours' slots and the index of a running walk
    // stay valid. In a walk the reference is kept in retired_, because this behaviour's own
    // OnFrame may still be running.
    if (walking_ > 0) retired_.push_back(std::move(enabled_[b.slot_]));
    else enabled_[b.slot_].reset();
  }
  Guard(b, "OnDisable", [&] { b.OnDisable(); });
}

void Scene::RunFirstFrames() {
  for (int round = 0; round < kMaxStartRounds && !pendingStart_.empty(); ++round) {
    // Taking the queue lets callbacks fill a new one: a behaviour added by an OnFirstFrame gets
    // its own in the next round of the same call, up to kMaxStartRounds rounds.
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& ref : pending) {
      Behaviour* b = ref.Get();
      // One disabled before its start is passed over here and queued again when it next goes live.
      // The started_ test also covers a behaviour queued twice that way.
      if (!b || b->started_ || !b->inEnabledList_) continue;
      b->started_ = true;
      Guard(*b, "OnFirstFrame", [&] { b->OnFirstFrame(); });
    }
  }
}

void Scene::RunFrames() {
  // Fixed up front, so behaviours enabled during the walk wait for the next one.
  const std::size_t n = enabled_.size();
  ++walking_;
  for (std::size_t i = 0; i < n && i < enabled_.size(); ++i) {
    // A behaviour disabled or destroyed by a callback of this walk stays alive in retired_.
    Behaviour* b = enabled_[i].get();
    if (!b || !b->started_ || b->frameless_ || b->IsDestroyed()) continue;
    Guard(*b, "OnFrame", [&] { b->OnFrame(); });
  }
  --walking_;
  // Compact the null slots left by disabled behaviours.
  std::size_t out = 0;
  for (std::size_t i = 0; i < enabled_.size(); ++i) {
    if (!enabled_[i]) continue;
    enabled_[i]->slot_ = out;
    enabled_[out++] = std::move(enabled_[i]);
  }
  enabled_.resize(out);
  FlushDestroyed();
  if (walking_ == 0) retired_.clear();
}

void Scene::ScheduleCall(Behaviour& b, const std::string& method, float delay) {
  if (b.IsDestroyed()) return;
  // Held time is taken off the clock: at time 12 with 2 seconds held, a delay of 3 is due at 13,
  // which is reached at clock time 15 if no more is held.
  const double now = clock_.time - heldSeconds_;
  calls_.push_back(DelayedCall{Ref<Behaviour>(&b), method, now + static_cast<double>(delay), nextSeq_++});
}

void Scene::CancelCalls(const Behaviour& b, const std::string& method) {
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                              [&](const DelayedCall& c) {
                                return c.target.Is(&b) && (method.empty() || c.method == method);
                              }),
               calls_.end());
}

bool Scene::IsCallPending(const Behaviour& b, const std::string& method) const {
  for (auto& c : calls_)
    if (c.target.Is(&b) && (method.empty() || c.method == method)) return true;
  return false;
}

void Scene::RunDueCalls() {
  if (held_) {
    heldSeconds_ += clock_.deltaTime;
    return;
  }
  const double now = clock_.time - heldSeconds_;
  std::vector<DelayedCall> due;
  // Due calls leave the list before any runs, because a called method may schedule or cancel
  // calls. One it schedules with no delay waits for the next RunDueCalls.
  auto keep = std::remove_if(calls_.begin(), calls_.end(), [&](DelayedCall& c) {
    if (c.due > now + kDueSlack) return false;
    due.push_back(std::move(c));
    return true;
  });
  calls_.erase(keep, calls_.end());
  // Calls due at the same moment run in the order they were scheduled, which std::sort alone would
  // not ensure.
  std::sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  for (auto& c : due) {
    Behaviour* b = c.target.Get();
    if (!b) continue;
    const ClassEntry* entry = TypeRegistry::Main().ClassOf(*b);
    if (!entry) {
      Log::Error("delayed call " + c.method + ": " + ClassLabel(*b) + " has no class entry, so none of its methods can be called by name");
      continue;
    }
    const MethodEntry* m = entry->FindMethod(c.method, 0);
    if (!m) {
      Log::Error("delayed call: " + ClassLabel(*b) + " has no public method " + c.method + "()");
      continue;
    }
    Guard(*b, ("delayed call " + c.method).c_str(), [&] { m->invoke(b, {}); });
  }
}

void Scene::SendPause(bool paused) {
  // The copy holds references, so a callback may disable or destroy behaviours, or enable more,
  // without upsetting the loop. Slots emptied since the last compaction are null.
  auto list = enabled_;
  for (auto& b : list)
    if (b && !b->IsDestroyed()) Guard(*b, "OnPause", [&] { b->OnPause(paused); });
}

void Scene::SendFocus(bool focused) {
  auto list = enabled_;
  for (auto& b : list)
    if (b && !b->IsDestroyed()) Guard(*b, "OnFocus", [&] { b->OnFocus(focused); });
}

void Scene::SendQuit() {
  auto list = enabled_;
  for (auto& b : list)
    if (b && !b->IsDestroyed()) Guard(*b, "OnQuit", [&] { b->OnQuit(); });
}

void Scene::SendContactBegin(Node& node, Collider& other) {
  if (node.IsDestroyed()) return;
  // The enabled flag is read right before each call, so one disabled by an earlier handler is
  // passed over.
  auto list = node.behaviours_;
  for (auto& b : list)
    if (b && !b->IsDestroyed() && b->enabled_) Guard(*b, "OnContactBegin", [&] { b->OnContactBegin(other); });
}

}  // namespace engine
