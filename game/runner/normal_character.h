// NormalCharacter: the runner. Steps from piece to piece by frame time (the pieces move it),
// sways its "skating" animation by pointer drags so that its feet reach across the track, and
// reacts to what its feet touch: cubes and diamonds are collected, obstacles fail the run.
// Arriving at the start of the level's last piece wins.
//
// A crash (crash_reaction.h): at the hit the run ends (the song stops, the cue goes, the
// screen flashes) and the figure is knocked back and down with the camera shaking; the fail
// screen shows CrashReaction::kPanelDelaySeconds later.
//
// Time carried over: when a frame takes the runner past the end of a piece, the time beyond
// it is carried into the next piece (into both the runner's addTime and the piece's AddTime),
// so the track keeps time with the song whatever the frame rate. A carry longer than the next
// piece passes that piece in the same frame, with its Enter and Exit.
//
// In step with the song as heard: while moving, the time the runner steps by each frame comes
// from its SongClock, which waits for the song to be heard and then follows the song's heard
// position (see song_clock.h); the player's stored offset shifts it.
//
// Steering: the sway moves by the frame's steer action (input_actions.h: the pointer's drag
// alone, as a share of the window's width, whatever the frame rate; a held key's rate, timed by
// the frame), held to 0..1; nothing while the clock is held (the run is paused). A run started
// with the finger already down steers only by what the finger moves after the start.
//
// A practice run (StartMoveFrom) stands the runner on its piece's start, facing along it, and
// starts the clock at the piece's song time; from there it runs as any run. Standing there
// before the run (StandOn, the practice's start screen), its feet take nothing they stand on
// until the run starts.
//
// Retries: every reset (StateInit: again, the next level, a song card) starts the feet's
// contact sweeps afresh, so the jump back to the start collects nothing on the way.
//
// Pausing (RunPause asks; the runner does not know it): HoldRun holds the clock, every sound
// and the scene (the speed-up's scheduled stop, the camera's glide, the ramp's tilt and the
// clips wait where they stand) at once; GoOn lets them go on at the runner's next step, the
// song resumed just before the clock reads it, so all of them start again from where they stood
// whichever behaviour runs first in the frame. Each StartMove counts a run (RunCount), so the
// pause tells a new run from the one it held.
#pragma once

#include <cstdint>  // piece index

#include "game/runner/character_base.h"  // base
#include "game/runner/crash_reaction.h"  // the hit's reaction
#include "game/runner/song_clock.h"      // the run's clock

namespace engine {
class Collider;
class TrailRenderer;
}  // namespace engine
class ColliderEvent;
class RunnerShadow;

class NormalCharacter : public CharacterBase {
public:
  ColliderEvent* Root_L = nullptr;
  ColliderEvent* Root_R = nullptr;
  engine::TrailRenderer* Trail_L = nullptr;
  engine::TrailRenderer* Trail_R = nullptr;
  RunnerShadow* Shadow = nullptr;  // placed after every step
  int32_t index = 0;
  float addTime = 0.0f;
  float aniStep = 0.0f;
  SongClock songClock;  // reset by StartMove
  CrashReaction crash;  // reset by StateInit

  void Init(int32_t index) override;
  void StateInit() override;
  void StartMove() override;
  void StandOn(int32_t piece) override;
  void StartMoveFrom(int32_t piece, double songSeconds) override;
  void SetState(CharacterMoveType type);
  void Move(float dt);
  // Steering by the frame's steer action; while not `steering` (the run is held) it moves
  // nothing.
  void ControlAni(bool steering);
  void CharacterWin();
  void CharacterFail(float dt);
  void SetTrailEnable(bool enabled);
  void ColliderOther(engine::Collider& other);
  void AniInit();
  void HoldRun();
  void GoOn();
  // How many runs StartMove has started.
  int64_t RunCount() const { return runCount_; }

protected:
  void OnFirstFrame() override;
  void OnFrame() override;

private:
  void PlaySkating(float normalizedTime);
  void Start(double songSeconds);
  void SenseWithFeet(bool on);  // the feet's colliders in the contact world or out of it

  bool goOn_ = false;       // GoOn was asked: the next step resumes the clock and the sounds
  int64_t steerFrom_ = 0;   // the first frame whose steering moves the sway: the run's start's next
  int64_t runCount_ = 0;    // runs started
};
