// RunPause: stops a run and its sounds together when the application is paused (sent to the
// background, the phone locked) or loses focus, and starts them again, in step, after the
// player taps and a short count-in shown over the game screen.
//
// Phases: Running; Held (away: the runner's clock, the scene's delayed calls, tweens and clips
// are held and every sound of the music manager paused where it is); Waiting (back: "Paused"
// shown with the pause's menu, until the player resumes: Resume, from the menu's button, or
// the start action, a key's or a pad's press of the shown button — never a tap beside it);
// CountIn ("3", "2", "1", CountStepSeconds each, then the runner and
// the sounds go on together — the runner resumes the song at its next step, so the song and the
// track start again in the same frame). Going away again in any phase holds the run again.
// Outside a run nothing is held; a run started anew (the runner's RunCount moved on) starts
// Running. Saving on these events stays with the game controller. The player's own pause (the
// pause action: a key or a pad's button; PlayerPause: the on-screen button) holds the run as
// going away does and waits at once. Leaving the held run (the menu's Restart and Songs) is
// the game controller's; the pause sees the run gone and starts Running at the next run.
//
// The phase and its text are shown by a view the screens give (SetView: the in-game screen
// dims itself and draws the text and the menu over it), so the pause knows nothing of the
// screens. The game controller makes the pause at
// the first start of a run.
#pragma once

#include <cstdint>     // run counts
#include <functional>  // the view
#include <string>      // the shown text

#include "game/framework/singleton/mono_singleton.h"  // single instance

namespace engine {
class Runtime;
}
class NormalCharacter;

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
  // The player's pause during a run (the on-screen button): as the pause action.
  void PlayerPause();
  // Back to the run from Waiting: the count-in starts. Nothing in another phase.
  void Resume();
  // Where the phase and its text go each time they change. Kept by the runtime, so giving it
  // makes no pause.
  using View = std::function<void(Phase phase, const std::string& text)>;
  static void SetView(engine::Runtime& runtime, View view);

protected:
  void OnPause(bool paused) override;
  void OnFocus(bool focused) override;
  void OnFrame() override;

private:
  void Changed();                  // after an application event
  bool PlayerPaused();             // the pause action; whether it held the run
  NormalCharacter* ThisRunner();   // the runner, once a run started anew has reset the phase
  void Show(const std::string& text);

  Phase phase_ = Phase::Running;
  bool paused_ = false;
  bool unfocused_ = false;
  float countLeft_ = 0;
  std::string shown_;
  int64_t run_ = 0;  // the runner's RunCount the phase belongs to
};
