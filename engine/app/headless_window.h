// Headless window: the twin of the desktop window for runs and tests without a display. It
// keeps a window's state — the sizes it reports into Display, the scripted input and
// application events it feeds by frame, the close request, the frames presented — and has no
// device.
//
// Does: feed the events of script frame N on the N-th PollEvents (a "quit" line asks to close);
// resize on request, as a user dragging the window would. Does not: wait; Present never
// waits for a display.
#pragma once

#include <cstddef>  // script position
#include <cstdint>  // frame numbers
#include <vector>   // the script

#include "engine/app/headless_loop.h"  // scripted events
#include "engine/app/window.h"         // the contract

namespace engine {

class Runtime;

class HeadlessWindow : public Window {
public:
  HeadlessWindow(Runtime& runtime, const WindowConfig& config, std::vector<InputEvent> script = {});

  void PollEvents() override;
  bool Present() override;
  bool CloseRequested() const override { return closeRequested_; }
  double RefreshRate() const override { return 60.0; }

  // As if the user resized the window; pixelRatio framebuffer pixels per window unit.
  void Resize(int width, int height, float pixelRatio = 1.0f);
  void RequestClose() { closeRequested_ = true; }
  int64_t Presented() const { return presented_; }

private:
  Runtime& runtime_;
  std::vector<InputEvent> script_;
  std::size_t next_ = 0;
  int64_t polls_ = 0;
  int64_t presented_ = 0;
  bool closeRequested_ = false;
};

}  // namespace engine
