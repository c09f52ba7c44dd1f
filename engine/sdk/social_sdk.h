// SocialSdk: a small stand-in for the social-network SDK the game starts once.
//
// Does: initialise with a completion callback, which runs once, on the main thread, in the
// frame after the call (through Runtime::RunOnMainThread, as a real SDK finishing on its own
// thread would); answer whether it is initialised. It succeeds unless told to fail.
// Does not: talk to any network or keep application ids; it is what the game needs of an SDK.
#pragma once

#include <functional>  // completion callbacks

namespace engine {

class SocialSdk {
public:
  // The process's one SDK, as the real SDK's entry points are.
  static SocialSdk& Main();

  // Raises InvalidOperationError when no engine runtime runs the main thread.
  void Init(std::function<void()> onInitComplete);
  bool IsInitialized() const { return initialized_; }

  // For tests: later initialisations end with the flag false; Reset forgets everything.
  void SetFailInit(bool fail) { failInit_ = fail; }
  void Reset();

private:
  bool initialized_ = false;
  bool failInit_ = false;
};

}  // namespace engine
