/*
 * Runs the engine frame by frame for a window: poll events, run Runtime::Frame, perhaps take a
 * screenshot, present, then set when the next frame is due. A close request or Stop seen before
 * the frame ends the loop without running it. A Stop during the frame, the frame limit or
 * afterFrame ends it once that frame has been presented.
 */
#include "engine/app/app_loop.h"

#include <algorithm>  // clamp
#include <thread>     // the desktop driver's wait

#include "engine/app/runtime.h"         // frames and quit
#include "engine/app/window.h"          // events and presenting
#include "engine/render/picture_png.h"  // screenshots
#include "engine/render/renderer.h"     // reading pixels back

namespace engine {

AppLoop::AppLoop(Runtime& runtime, Window& window, Renderer& renderer, AppLoopOptions options)
    : runtime_(runtime), window_(window), renderer_(renderer), options_(std::move(options)) {
  // The screenshot comes from the last frame, so a request with no limit would otherwise wait for
  // some other end.
  if (!options_.screenshot.empty() && options_.maxFrames <= 0) options_.maxFrames = 1;
}

bool AppLoop::Step() {
  if (finished_) return false;
  window_.PollEvents();
  if (window_.CloseRequested() || stopRequested_) {
    Finish();
    return false;
  }
  const Clock::time_point start = Clock::now();
  const double interval = 1.0 / std::max(window_.RefreshRate(), 1.0);
  float dt = options_.fixedFrameTime;
  if (dt <= 0) {
    // Measured, but never more than a quarter second: a stall (a debugger, a dragged window)
    // must not throw the game forward.
    dt = lastStart_ ? std::clamp(std::chrono::duration<float>(start - *lastStart_).count(), 1e-4f, 0.25f)
                    : static_cast<float>(interval);
  }
  lastStart_ = start;
  if (options_.beforeFrame) options_.beforeFrame(dt);
  runtime_.Frame(dt);
  ++frames_;
  bool last = options_.maxFrames > 0 && frames_ >= options_.maxFrames;
  if (options_.afterFrame && options_.afterFrame(dt)) last = true;
  if (stopRequested_) last = true;
  // Read before Present, since a swap may leave the back buffer's contents undefined.
  if (last && !options_.screenshot.empty()) screenshotWritten_ = WritePng(renderer_.ReadPixels(), options_.screenshot);
  const Clock::time_point ran = Clock::now();
  const bool waited = window_.Present();
  if (options_.recordFrameTimes)
    frameTimes_.push_back({std::chrono::duration<double>(ran - start).count(),
                           std::chrono::duration<double>(Clock::now() - ran).count()});
  if (!firstShown_) firstShown_ = Clock::now();
  // Counted from the frame's start, so that work time is not added on top: at 60 Hz, a frame that
  // took 5 ms without a display wait leaves about 11.7 ms to wait.
  nextDue_ = waited ? Clock::now()
                    : start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
  if (last) {
    Finish();
    return false;
  }
  return true;
}

double AppLoop::SecondsUntilNextFrame() const {
  if (finished_ || options_.fixedFrameTime > 0) return 0.0;
  const double left = std::chrono::duration<double>(nextDue_ - Clock::now()).count();
  return left > 0 ? left : 0.0;
}

void AppLoop::Finish() {
  if (finished_) return;
  finished_ = true;
  runtime_.Quit();
}

void RunUntilFinished(AppLoop& loop) {
  while (loop.Step()) {
    const double wait = loop.SecondsUntilNextFrame();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  }
}

}  // namespace engine
