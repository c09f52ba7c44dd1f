// Behaviour: game logic attached to a scene node, called by the frame loop.
//
// Callbacks, in the order a behaviour meets them:
//   OnCreate      once, the first time its node is shown in the hierarchy (at attach if it is)
//   OnEnable      each time it becomes enabled on a shown node (right after OnCreate the first time)
//   OnFirstFrame  once, in the first-frame phase of the next frame, before its first OnFrame
//   OnFrame       every frame while enabled on a shown node (a class that does not override it
//                 is left out of the frame walk after its first call; overrides never call
//                 this base version)
//   OnContactBegin  when one of its node's trigger colliders first touches another
//   OnPause / OnFocus / OnQuit   application events, to enabled behaviours on shown nodes
//   OnDisable     when it stops being enabled on a shown node (also before destruction)
//   OnDestroy     once, when it or its node is destroyed
// A failure escaping a callback is logged as an error line and the loop goes on.
//
// Does: enabled flag, access to its node and scene, delayed calls of its public methods by name
// (through the type registry). Does not: own its node or outlive it.
#pragma once

#include <string>  // method names of delayed calls

#include "engine/core/object.h"  // Object base

namespace engine {

class Node;
class Scene;
class Collider;

class Behaviour : public Object {
public:
  Behaviour() = default;

  Node* GetNode() const { return node_; }
  Scene& GetScene() const;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsShownAndEnabled() const;

  // Calls the public parameterless method `method` of this behaviour's registered class once,
  // `delaySeconds` from now (in the delayed-call phase of the frame it falls due). Dropped if the
  // behaviour is destroyed first.
  void CallLater(const std::string& method, float delaySeconds);
  void CancelCalls(const std::string& method);  // empty name: every pending call of this behaviour
  bool IsCallPending(const std::string& method) const;

protected:
  friend class Scene;
  friend class Node;
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnFirstFrame() {}
  // The base version only notes that this class has no frame work, so the walk skips it.
  virtual void OnFrame() { frameless_ = true; }
  virtual void OnContactBegin(Collider& /*other*/) {}
  virtual void OnPause(bool /*paused*/) {}
  virtual void OnFocus(bool /*focused*/) {}
  virtual void OnQuit() {}
  virtual void OnDestroy() {}

private:
  Node* node_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool inEnabledList_ = false;
  bool frameless_ = false;  // its class does not override OnFrame
  std::size_t slot_ = 0;  // index in the scene's enabled list
};

}  // namespace engine
