// Scene: the loaded world — root nodes, the behaviour lists of the frame loop, delayed calls.
//
// Does: make and destroy nodes (destruction marks the subtree destroyed at once, so every Ref
// answers null, and unlinks it at the next safe point when it happens inside a frame phase);
// keep chosen root nodes across scene loads; find nodes by name and behaviours by class; run
// the per-frame phases that the app loop calls in order (first-frame, every-frame, delayed
// calls) and the application events; hold delayed calls while the world is held; log what a
// callback raises and go on.
// Does not: advance the clock (the loop does), read input, draw or play sound.
#pragma once

#include <cstdint>     // call sequence numbers
#include <exception>   // failures of callbacks
#include <memory>      // shared_ptr roots
#include <string>      // names
#include <typeindex>   // per-scene systems by class
#include <unordered_map>
#include <vector>      // lists

#include "engine/core/frame_clock.h"  // time for delayed calls
#include "engine/core/object.h"       // Ref handles
#include "engine/scene/behaviour.h"   // behaviours
#include "engine/scene/node.h"        // nodes

namespace engine {

class Scene {
public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  FrameClock& Clock() { return clock_; }
  const FrameClock& Clock() const { return clock_; }

  // A new empty shown node, at the root or under `parent` (local pose zero).
  Node* CreateNode(const std::string& name, Node* parent = nullptr);
  // Destroys the node, its subtree and their behaviours. Safe to call from a callback.
  void Destroy(Node* node);
  void Destroy(Behaviour* behaviour);

  // Marks a node (made a root if it is not) so that UnloadScene keeps it.
  void KeepAcrossLoads(Node* node);
  bool IsKeptAcrossLoads(const Node* node) const;
  // Destroys every root node that is not kept: the switch to another scene.
  void UnloadScene();

  std::vector<Node*> Roots() const;
  // The first shown node with that name, depth-first over the roots; null when none.
  Node* FindNode(const std::string& name) const;
  // The first behaviour of class T (or derived) on a shown node; null when none.
  template <class T>
  T* FindBehaviour() const {
    for (auto& r : roots_) {
      if (r->IsDestroyed() || !r->ShownSelf()) continue;
      if (T* t = r->GetBehaviourInChildren<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindBehaviours() const {
    std::vector<T*> out;
    for (auto& r : roots_) {
      if (r->IsDestroyed() || !r->ShownSelf()) continue;
      for (T* t : r->GetBehavioursInChildren<T>()) out.push_back(t);
    }
    return out;
  }

  // Frame phases, called by the app loop in this order.
  void RunFirstFrames();
  void RunFrames();
  void RunDueCalls();
  void FlushDestroyed();  // the safe point: unlinks nodes destroyed during the frame

  // Application events, to enabled behaviours on shown nodes.
  void SendPause(bool paused);
  void SendFocus(bool focused);
  void SendQuit();

  // A trigger contact began: OnContactBegin(other) to every enabled behaviour of `node`, in
  // attachment order (behaviours attached during the walk wait for the next contact).
  void SendContactBegin(Node& node, Collider& other);

  // Runs one callback of a behaviour, logging a failure instead of letting it escape.
  template <class F>
  void Guard(Behaviour& b, const char* what, F&& call) {
    ++walking_;
    try {
      call();
    } catch (...) {
      ReportFailure(b, what, std::current_exception());
    }
    if (--walking_ == 0 && (!doomed_.empty() || strayBehaviours_)) FlushDestroyed();
  }

  // Holding the world (a paused game): while held, delayed calls do not fall due — the time
  // they wait for stands still and goes on from where it stood once released — and the app
  // loop leaves out the tween and animation stages. Behaviours still get every frame with its
  // frame time, and contacts, drawing and sound go on: the game holds its own clocks and
  // sounds. A frame counts as held when it is held as its delayed calls come up.
  void SetHeld(bool held) { held_ = held; }
  bool IsHeld() const { return held_; }

  // Delayed calls (Behaviour::CallLater forwards here). Their delays count frame time that was
  // not held.
  void ScheduleCall(Behaviour& b, const std::string& method, float delay);
  void CancelCalls(const Behaviour& b, const std::string& method);
  bool IsCallPending(const Behaviour& b, const std::string& method) const;

  std::size_t NodeCount() const;  // live nodes, for diagnostics

  // Turns every rotation written as Euler angles and not read since into its node's local
  // rotation, in one pass. A node turns its own on first read anyway; a reader about to go
  // through many nodes (drawing) calls this first, which is cheaper than one at a time.
  void ApplyPendingRotations();

  // The scene's one engine system of class T (animation, tweens, ...), made on first use and
  // destroyed with the scene. Components reach their system through their node's scene.
  template <class T>
  T& System() {
    auto& slot = systems_[typeid(T)];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

private:
  friend class Node;
  friend class Behaviour;
  void AddRoot(std::shared_ptr<Node> node);
  std::shared_ptr<Node> TakeRoot(Node* node);
  void BehaviourBecameLive(Behaviour& b);    // creation and enable callbacks as due
  void BehaviourBecameIdle(Behaviour& b);  // disable callback as due
  void DestroyTree(Node& node);
  void DestroyOne(Behaviour& b);
  void ReportFailure(Behaviour& b, const char* what, std::exception_ptr failure);

  struct DelayedCall {
    Ref<Behaviour> target;
    std::string method;
    double due = 0.0;
    uint64_t seq = 0;
  };

  FrameClock clock_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> systems_;  // outlive the nodes
  // Nodes whose Euler angles wait to be turned (each knows its slot). Declared before every
  // holder of nodes, so it outlives them: a node takes itself off the list as it dies.
  std::vector<Node*> pendingRotations_;
  std::vector<std::shared_ptr<Node>> roots_;
  std::vector<Ref<Node>> kept_;
  std::vector<std::shared_ptr<Behaviour>> enabled_;  // null slots are compacted after a walk
  // Taken off the enabled list while a callback ran: kept alive until the walk is over, so the
  // frame walk can call through plain pointers without a reference count per behaviour.
  std::vector<std::shared_ptr<Behaviour>> retired_;
  std::vector<Ref<Behaviour>> pendingStart_;
  std::vector<DelayedCall> calls_;
  std::vector<std::shared_ptr<Node>> doomed_;  // destroyed during a phase, unlinked at the safe point
  bool strayBehaviours_ = false;  // destroyed behaviours left on live nodes, removed on flush
  uint64_t nextSeq_ = 0;
  int walking_ = 0;  // >0 while a phase walks the lists
  bool held_ = false;
  double heldSeconds_ = 0;  // frame time spent held: delayed calls wait on clock time less this
};

}  // namespace engine
