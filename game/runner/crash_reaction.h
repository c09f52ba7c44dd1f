// CrashReaction: what an obstacle does to the runner before the fail screen shows. From the
// moment of the hit, in frame time: the camera shakes (a small turn off its rest pose that
// dies away over kShakeSeconds), the figure is knocked back along the track and falls over
// backwards (kKnockSeconds), and the fail screen is due kPanelDelaySeconds after the hit, under
// a second, once the fall has been seen. The white flash is the in-game screen's, shown when
// Flashes() says so. A calm crash (the player's reduced motion) neither shakes nor flashes:
// the figure is still knocked back and falls, the fail screen due as ever. Does not: move
// anything itself (the runner and the camera rig read its pose each frame) or know the track.
#pragma once

#include <glm/vec3.hpp>  // the shake

class CrashReaction {
public:
  static constexpr float kShakeSeconds = 0.3f;
  static constexpr float kShakeDegrees = 2.5f;
  static constexpr float kKnockSeconds = 0.35f;
  static constexpr float kKnockDistance = 0.5f;  // world units back along the track
  static constexpr float kFallDegrees = 80.0f;   // tipped over backwards
  static constexpr float kPanelDelaySeconds = 0.6f;

  // A hit now; calm: without the shake and the flash (reduced motion).
  void Start(bool calm = false);
  // No hit: nothing shakes, the figure stands.
  void Reset();
  void Step(float dt);

  bool Running() const { return running_; }
  // The in-game screen flashes white for this crash.
  bool Flashes() const { return running_ && !calm_; }
  float Elapsed() const { return elapsed_; }
  // The fail screen's time has come (from kPanelDelaySeconds on).
  bool PanelDue() const { return running_ && elapsed_ >= kPanelDelaySeconds; }
  // The camera's turn off its rest pose, degrees (pitch, yaw, 0); zero once the shake is over.
  glm::vec3 Shake() const;
  // How far back the figure is knocked, world units, and how far it has tipped, degrees
  // backwards (both grow to their full value and stay there).
  float KnockBack() const;
  float Fall() const;

private:
  bool running_ = false;
  bool calm_ = false;
  float elapsed_ = 0.0f;
};
