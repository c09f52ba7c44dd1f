#include "game/platform/platform_web.h"

#include "engine/core/log.h"  // the start-up line

namespace {
// The same length the phone variant hands its plugin.
constexpr int32_t kVibrateMilliseconds = 70;
}  // namespace

void Platform_Web::init() { engine::Log::Info("Platform_Web.init"); }

void Platform_Web::vibrate() {
  if (vibrator_) vibrator_(kVibrateMilliseconds);
}
