// Platform_Web: the device bridge of a browser build — `vibrate` asks the page to vibrate for
// 70 ms (navigator.vibrate where the browser has it, nothing where it has not); every other
// answer is the desktop's. The page call is handed in, so the bridge runs headless too.
#pragma once

#include <cstdint>     // the vibration length
#include <functional>  // the page's vibration call
#include <utility>     // std::move

#include "game/platform/platform_pc.h"  // the desktop answers

class Platform_Web : public Platform_PC {
public:
  // Asks the page to vibrate for so many milliseconds; quiet where the page cannot.
  using Vibrator = std::function<void(int32_t milliseconds)>;

  // No vibrator: vibrate does nothing.
  explicit Platform_Web(Vibrator vibrator) : vibrator_(std::move(vibrator)) {}

  void init() override;
  void vibrate() override;
  bool hasKeyboard() override { return false; }  // the page may be on a phone

private:
  Vibrator vibrator_;
};

#if defined(__EMSCRIPTEN__)
// The page's navigator.vibrate; does nothing where the browser has none or refuses.
void PageVibrate(int32_t milliseconds);
#endif
