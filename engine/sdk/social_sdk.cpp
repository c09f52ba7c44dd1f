/*
 * Sets the initialised flag and runs the completion callback in one queued main-thread step.
 */
#include "engine/sdk/social_sdk.h"

#include <utility>  // move

#include "engine/app/runtime.h"  // the main thread's queue

namespace engine {

SocialSdk& SocialSdk::Main() {
  static SocialSdk sdk;
  return sdk;
}

void SocialSdk::Init(std::function<void()> onInitComplete) {
  Runtime& runtime = Runtime::Current();
  runtime.RunOnMainThread([this, done = std::move(onInitComplete)] {
    // The flag is set first, so the callback already sees the outcome.
    initialized_ = !failInit_;
    if (done) done();
  });
}

void SocialSdk::Reset() {
  initialized_ = false;
  failInit_ = false;
}

}  // namespace engine
