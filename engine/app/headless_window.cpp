/*
 * Stands in for a real window by counting polls and presents and by writing its size into the
 * runtime's Display.
 */
#include "engine/app/headless_window.h"

#include "engine/app/runtime.h"  // display and events

namespace engine {

HeadlessWindow::HeadlessWindow(Runtime& runtime, const WindowConfig& config, std::vector<InputEvent> script)
    : runtime_(runtime), script_(std::move(script)) {
  Resize(config.width, config.height);
}

void HeadlessWindow::Resize(int width, int height, float pixelRatio) {
  Display& d = runtime_.GetDisplay();
  d.windowSize = {static_cast<float>(width), static_cast<float>(height)};
  d.framebufferSize = d.windowSize * pixelRatio;
}

void HeadlessWindow::PollEvents() {
  ++polls_;
  // AppLoop polls once before each frame, so poll N lines up with frame N. The script must be
  // sorted by frame, or a late entry holds back those behind it.
  while (next_ < script_.size() && script_[next_].frame <= polls_) {
    const InputEvent& e = script_[next_++];
    if (e.kind == InputEvent::Kind::Quit) {
      closeRequested_ = true;
    } else {
      ApplyInputEvent(runtime_, e);
    }
  }
}

bool HeadlessWindow::Present() {
  ++presented_;
  return false;
}

}  // namespace engine
