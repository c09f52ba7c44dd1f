// GameUI: the in-game screen — score with a pulse on every pickup, a progress bar with three
// milestone icons, the elapsed time, the "perfect" cue with the count of pickups in a row
// beside it (from two in a row on), and the flash of a crash. The cue sits low, over the road
// the runner has passed, so it never hides the road ahead in any camera pose. Its clock starts from zero when it
// is shown and, during a run, is the run's own clock (the track's time), so it waits for the
// song and stands still while the run is paused. A pause button holds the run; the run's
// pause (run_pause.h) shows over the screen: the scene dimmed, "Paused" with Resume, Restart and
// Songs while it waits, then the count-in.
#pragma once

#include <cstdint>  // score
#include <memory>   // the pulse
#include <string>   // the pause's text

#include "game/runner/run_pause.h"  // the pause's phases
#include "game/ui/pickup_streak.h"  // pickups in a row
#include "game/ui/ui_base.h"        // base

namespace engine {
class AnimController;
class Button;
class Sequence;
class ImageWidget;
class TextWidget;
}  // namespace engine

class GameUI : public UIBase {
public:
  engine::ImageWidget* Progress = nullptr;
  engine::ImageWidget* MusicIcon1 = nullptr;
  engine::ImageWidget* MusicIcon2 = nullptr;
  engine::ImageWidget* MusicIcon3 = nullptr;
  engine::ImageWidget* Prefect = nullptr;
  engine::TextWidget* level = nullptr;
  engine::TextWidget* Score = nullptr;
  engine::TextWidget* GameTime = nullptr;
  engine::TextWidget* Streak = nullptr;  // "x5" beside the cue
  engine::Button* PauseButton = nullptr;   // during a run
  engine::ImageWidget* PauseDim = nullptr; // the pause: the dimmed scene, holding the rest
  engine::TextWidget* PauseText = nullptr; // "Paused", the count-in
  engine::Button* Resume = nullptr;        // the pause's menu
  engine::Button* Restart = nullptr;
  engine::Button* Songs = nullptr;
  float _allTime = 0.0f;   // ms: the start of the level's last piece
  float _passTime = 0.0f;  // s since the last Show
  std::shared_ptr<engine::Sequence> _sequence;  // the last score pulse
  int32_t _score = 0;
  engine::AnimController* _ani = nullptr;
  PickupStreak _streak;

  void Init() override;
  void Show() override;
  void MusicIconInit();
  void GetPrefect();
  void AddScore();
  void GameEnd();
  // The screen's white flash of a crash.
  void Crash();

protected:
  void OnFirstFrame() override;
  void OnFrame() override;

private:
  void ShowPause(RunPause::Phase phase, const std::string& text);
};
