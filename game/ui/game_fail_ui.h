// GameFailUI: the fail screen — the level number, the run's result and a button to play the
// level again (pressed by Enter, Space or a pad's south button too).
#pragma once

#include "game/ui/ui_base.h"  // base

namespace engine {
class Button;
class TextWidget;
}  // namespace engine

class GameFailUI : public UIBase {
public:
  engine::Button* Fail = nullptr;
  engine::TextWidget* level = nullptr;
  // The run's result (run_result.h).
  engine::TextWidget* Score = nullptr;
  engine::TextWidget* Pickups = nullptr;
  engine::TextWidget* Progress = nullptr;

  void Show() override;
  void GameFail();

protected:
  void OnFirstFrame() override;
  void OnFrame() override;
};
