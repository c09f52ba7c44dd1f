// StartUI: the start screen — the level number, the level's music name, a button to the song
// list and the start control (bound to StartUI.GameStart in the template).
#pragma once

#include "game/ui/ui_base.h"  // base

namespace engine {
class Button;
class ImageWidget;
class TextWidget;
}  // namespace engine

class StartUI : public UIBase {
public:
  engine::TextWidget* level = nullptr;
  engine::TextWidget* Music = nullptr;
  engine::Button* SelectBtn = nullptr;
  engine::ImageWidget* hand = nullptr;

  void Init() override;
  void Show() override;
  void SelectLevel();
  void GameStart();
};
