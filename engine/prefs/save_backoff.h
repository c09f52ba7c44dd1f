// Save back-off: when a failing preferences save may be tried again.
//
// Does: after a failure wait one second, then twice as long after each further failure, up
// to a minute; a success ends the waiting. Times are the frame clock's seconds.
// Does not: save, read a clock or log; the runtime asks it each frame and saves at once,
// whatever it says, on pause, focus loss and quit.
#pragma once

#include <algorithm>  // std::min for the longest wait

namespace engine {

class SaveBackoff {
public:
  static constexpr double kFirstWait = 1.0;
  static constexpr double kLongestWait = 60.0;

  bool Due(double now) const { return now >= next_; }
  void Failed(double now) {
    wait_ = wait_ == 0.0 ? kFirstWait : std::min(wait_ * 2.0, kLongestWait);
    next_ = now + wait_;
  }
  void Succeeded() { wait_ = next_ = 0.0; }
  double Wait() const { return wait_; }  // 0 when the last save worked

private:
  double wait_ = 0.0;
  double next_ = 0.0;
};

}  // namespace engine
