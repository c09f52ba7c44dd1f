// RunPause: stops a run and its sounds together when the application is paused (sent to the
// background, the phone locked) or loses focus, and starts them again, in step, after the
// player taps and a short count-in shown over the game screen.
//
// Phases: Running; Held (away: the runner's clock, the scene's delayed calls, tweens and clips
// are held and every sound of the music manager paused where it is); Waiting (back: "Paused" and "Tap to resume" shown); CountIn
// ("3", "2", "1", CountStepSeconds each, then the runner and the sounds go on together — the
// runner resumes the song at its next step, so the song and the track start again in the
// same frame). Going away again in any phase holds the run again. Outside a run nothing is
// held. Saving on these events stays with the game controller. The player's own pause (the
// pause action: a key or a pad's button) holds the run as going away does and waits for the tap
// at once; the tap is the confirm action (input_actions.h).
#pragma once

#include <string>  // the shown text

#include "engine/core/object.h"                       // the overlay text
#include "game/framework/singleton/mono_singleton.h"  // single instance

namespace engine {
class TextWidget;
}

class RunPause : public Vantro::Singleton::MonoSingleton<RunPause> {
public:
  enum class Phase { Running, Held, Waiting, CountIn };
  static constexpr int CountFrom = 3;
  static constexpr float CountStepSeconds = 0.5f;

  // A run has started: nothing is held.
  void RunStarted();
  Phase CurrentPhase() const { return phase_; }
  // What is shown over the game screen ("" while running).
  const std::string& Shown() const { return shown_; }

protected:
  void OnPause(bool paused) override;
  void OnFocus(bool focused) override;
  void OnFrame() override;

private:
  void Changed();  // after an application event
  bool PlayerPaused();  // the pause action; whether it held the run
  void Show(const std::string& text);

  Phase phase_ = Phase::Running;
  bool paused_ = false;
  bool unfocused_ = false;
  float countLeft_ = 0;
  std::string shown_;
  engine::Ref<engine::TextWidget> text_;
};
