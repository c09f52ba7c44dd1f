// SongClock: the runner's clock, kept in step with the level's song as the player hears it.
//
// The runner steps along the track by the time this clock hands out each frame. The song time
// it follows is where the song will be heard when the frame is over: the mixer's heard
// position now, plus the frame time (the mixer steps after the frame), less the player's
// offset. A run starts at a song time of its own (0, or a practice section's start, where the
// song was started too) and waits: the clock gives nothing until that song time has passed the
// run's start (the song's start, or its new place, has reached the listener), then it starts
// there. From then on each
// frame's step is the frame time nudged toward the song: by an eighth of the gap at most, or,
// when the track is more than JumpFrames frames behind the song (after a stall), by at most
// CatchUpFrames frames' worth more than the frame time, so a large gap closes over the next
// few frames and no frame moves the runner (and sweeps its feet) along a long chord across a
// curve. A track ahead of the song waits for it, never steps back. Where the heard position
// follows the frame clock exactly (the headless mixer) the gap is 0 and every step is the
// frame time.
//
// Does: the rule above; wait at most MaxWaitSeconds for a song that never becomes heard; step
// by plain frame time when no song was asked for or once it is no longer heard (it ended or
// was stopped); give nothing while held (the run is paused).
// Does not: read the mixer or the clock itself — the runner hands it both every frame.
#pragma once

#include "game/audio/song_hearing.h"  // what is heard of the song

class SongClock {
public:
  static constexpr double NudgeShare = 1.0 / 8.0;  // of the gap, closed in one frame at most
  static constexpr double JumpFrames = 4;           // a gap wider than this many frames is caught up...
  static constexpr double CatchUpFrames = 2;        // ... by at most this many frames' worth per frame
  static constexpr double MaxWaitSeconds = 1.0;     // a song not heard by then is not waited for

  // A new run: waiting for the song; `offsetSeconds` is the player's offset (the song reaches
  // the ear that much later than the mixer says); the track starts at `startSeconds` of the
  // song (where the song was started).
  void Reset(double offsetSeconds = 0, double startSeconds = 0);
  // The time the runner steps by this frame.
  float Step(float frameTime, const SongHearing& song);
  // While held every step is 0 and the song is not followed (it is paused with the run).
  void Hold(bool held) { held_ = held; }
  bool Held() const { return held_; }

  bool Started() const { return started_; }
  double Time() const { return time_; }       // the track's song time: the run's start plus its steps
  double StartTime() const { return start_; }
  float LastStep() const { return lastStep_; }
  // Song time less track time after the last step (the song time as above); 0 when no song
  // is followed.
  double Gap() const { return gap_; }
  double Offset() const { return offset_; }

private:
  double offset_ = 0;
  double start_ = 0;
  double time_ = 0;
  double waited_ = 0;
  double gap_ = 0;
  float lastStep_ = 0;
  bool started_ = false;
  bool held_ = false;
};
