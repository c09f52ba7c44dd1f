// StartUI: the start screen — the level number, the level's music name, a button to the song
// list and the start control (bound to StartUI.GameStart in the template), which Enter, Space
// or a pad's south button press too.
// A practice shows where it starts ("Level 3 from 0:25").
// While the level's song is still on its way (the browser build fetches the songs after the
// first frame) the start control says so; pressed then, the run starts once the song is there.
#pragma once

#include <string>  // the start control's text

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
  engine::TextWidget* startLabel = nullptr;  // the start control's text
  bool startWanted = false;  // pressed while the song was on its way

  static inline const char* LoadingText = "LOADING SONG...";

  void Init() override;
  void Show() override;
  void SelectLevel();
  void GameStart();

protected:
  void OnFrame() override;

private:
  bool SongOnItsWay() const;
  void ShowStartLabel();

  std::string readyText_;  // the start control's text as the template has it
};
