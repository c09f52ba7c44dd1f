#include "game/runner/song_clock.h"

#include <algorithm>  // min
#include <cmath>      // fabs

void SongClock::Reset(double offsetSeconds, double startSeconds) {
  *this = SongClock{};
  offset_ = offsetSeconds;
  start_ = time_ = startSeconds;
}

float SongClock::Step(float frameTime, const SongHearing& song) {
  const double dt = frameTime > 0 ? frameTime : 0.0;
  if (held_) {
    lastStep_ = 0;
    return 0;
  }
  // Where the song will be heard when this frame is over: the mixer advances it by the frame
  // time after the frame's steps, as the track is advanced by this step.
  const double songTime = song.heard + dt - offset_;
  const bool heard = song.asked && songTime > start_;
  double step = dt;
  if (!started_) {
    // Waiting for the song: asked for, but not yet reaching the listener.
    if (song.asked && !heard && waited_ < MaxWaitSeconds) {
      waited_ += dt;
      lastStep_ = 0;
      return 0;
    }
    started_ = true;
    if (heard) step = songTime - start_;
  } else if (heard) {
    const double gap = songTime - (time_ + dt);
    if (std::fabs(gap) <= JumpFrames * dt) step = dt + gap * NudgeShare;
    else step = dt + std::min(gap, CatchUpFrames * dt);  // far behind: catch up; far ahead: wait
    if (step < 0) step = 0;
  }
  // Otherwise no song to follow (none was asked for, it ended or was stopped): frame time.
  lastStep_ = static_cast<float>(step);
  time_ += lastStep_;
  gap_ = heard ? songTime - time_ : 0.0;
  return lastStep_;
}
