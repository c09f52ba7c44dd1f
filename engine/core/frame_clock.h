// FrameClock: the time of the frame loop.
//
// Does: hold the frame time in seconds of the current frame, the time since start and the
// frame count; the app loop advances it once at the start of each frame.
// Does not: read the wall clock; the loop decides how long a frame is (fixed when headless).
#pragma once

#include <cstdint>  // frame count

namespace engine {

struct FrameClock {
  float deltaTime = 0.0f;  // seconds of the current frame
  double time = 0.0;       // seconds since the loop started, at the start of this frame
  int64_t frameCount = 0;  // frames started so far

  void Advance(float dt) {
    deltaTime = dt;
    time += dt;
    ++frameCount;
  }
};

}  // namespace engine
