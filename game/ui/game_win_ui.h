// GameWinUI: the win screen — the number of the level just won, the run's result and a button
// to the next level (pressed by Enter, Space or a pad's south button too), laid out round the
// runner's arms-up pose, which stays in view.
#pragma once

#include "game/ui/ui_base.h"  // base

namespace engine {
class Button;
class TextWidget;
}  // namespace engine

class GameWinUI : public UIBase {
public:
  engine::Button* Win = nullptr;
  engine::TextWidget* level = nullptr;
  // The run's result (run_result.h).
  engine::TextWidget* Score = nullptr;
  engine::TextWidget* Pickups = nullptr;
  engine::TextWidget* Progress = nullptr;

  void Show() override;
  void GameWin();

protected:
  void OnFirstFrame() override;
  void OnFrame() override;
};
