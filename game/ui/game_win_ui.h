// GameWinUI: the win screen — the number of the level just won and a button to the next level.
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

  void Show() override;
  void GameWin();

protected:
  void OnFirstFrame() override;
};
