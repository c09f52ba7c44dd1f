// FirebaseUtil: asks the app-services SDK, on its first frame, to check (and where it can,
// repair) the dependencies it needs on the device, and logs the outcome when the check's
// result is continued on the main thread. FirebaseInit may be called again; each call starts
// another check. A failure while starting is logged and swallowed.
#pragma once

#include <functional>  // the shared completion callback

#include "engine/scene/behaviour.h"  // base

namespace engine {
class DependencyTask;
}

class FirebaseUtil : public engine::Behaviour {
public:
  void FirebaseInit();

protected:
  void OnFirstFrame() override;

private:
  // The one completion callback, made once and shared by every FirebaseUtil.
  static const std::function<void(const engine::DependencyTask&)>& Completion();
};
