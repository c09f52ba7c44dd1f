// App loop: drives the engine one frame at a time over a window and a renderer, so a desktop
// driver can loop and wait while a browser calls Step from its own frame callback. Nothing in
// Step blocks.
//
// One Step: the window feeds input and application events; Runtime::Frame runs the frame in
// its documented order (its rendering stage draws); on the screenshot frame the drawn pixels
// are written; the window presents. Frame pacing: where presenting did not wait for the
// display (no vsync, as under Xvfb), SecondsUntilNextFrame tells the driver how long to wait so
// frames do not come faster than the display's rate.
// Does: measure frame time (or use a fixed one for reproducible runs), let a driver feed input
// before each frame and end the loop after one, stop on a close request, a Stop call or a frame
// limit, send quit once at the end, keep each frame's run and present times on request. A fixed frame time is for reproducible runs
// (screenshots, tests): those are not paced and go as fast as they can.
// Does not: open windows or sleep.
#pragma once

#include <chrono>      // frame timing
#include <cstdint>     // frame counts
#include <filesystem>  // the screenshot file
#include <functional>  // the driver's hooks
#include <optional>    // the first frame's time
#include <vector>      // frame times

namespace engine {

class Renderer;
class Runtime;
class Window;

struct AppLoopOptions {
  int64_t maxFrames = 0;       // 0: until the window asks to close
  float fixedFrameTime = 0.0f;  // > 0: each frame advances this much; 0: measured (clamped)
  std::filesystem::path screenshot;  // written from the last frame (maxFrames, at least 1)
  // Called with the frame time just before each frame runs, after the window's input: a
  // driver (an autopilot, a script) feeds its input here.
  std::function<void(float dt)> beforeFrame;
  // Called after each frame has run and drawn, before it is shown; true makes it the last
  // frame (and the screenshot's, when one is asked for).
  std::function<bool(float dt)> afterFrame;
  // Keeps how long each frame took (RecordedFrames).
  bool recordFrameTimes = false;
};

// How long one frame took, in seconds: running it (the game, the scene and issuing the draws)
// and showing it (the swap, which waits for the GPU and, with vsync, the display).
struct FrameTime {
  double run = 0;
  double present = 0;
};

class AppLoop {
public:
  using Clock = std::chrono::steady_clock;

  AppLoop(Runtime& runtime, Window& window, Renderer& renderer, AppLoopOptions options = {});

  // Runs one frame; false once the loop has finished (the frame limit or a close request).
  bool Step();
  // How long the driver should wait before the next Step (0 when presenting waited already).
  double SecondsUntilNextFrame() const;

  int64_t Frames() const { return frames_; }
  bool Finished() const { return finished_; }
  // When the first frame was presented.
  std::optional<Clock::time_point> FirstFrameShown() const { return firstShown_; }
  bool ScreenshotWritten() const { return screenshotWritten_; }
  // Ends the loop after the frame in progress (or before the next one): a quit button.
  void Stop() { stopRequested_ = true; }
  // Every frame's times, when recordFrameTimes is on.
  const std::vector<FrameTime>& RecordedFrames() const { return frameTimes_; }

private:
  void Finish();

  Runtime& runtime_;
  Window& window_;
  Renderer& renderer_;
  AppLoopOptions options_;
  int64_t frames_ = 0;
  bool finished_ = false;
  bool screenshotWritten_ = false;
  bool stopRequested_ = false;
  std::vector<FrameTime> frameTimes_;
  std::optional<Clock::time_point> lastStart_;
  Clock::time_point nextDue_{};
  std::optional<Clock::time_point> firstShown_;
};

// The desktop driver: Step, then wait as told, until the loop finishes.
void RunUntilFinished(AppLoop& loop);

}  // namespace engine
