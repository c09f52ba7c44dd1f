// The win and fail screens: one button each, wired on the screen's first frame.
#include <string>  // texts

#include "engine/ui/button.h"                    // the buttons
#include "engine/ui/text_widget.h"               // the level text
#include "game/flow/game_manager.h"              // next level, again
#include "game/framework/savedata/game_data.h"   // the level number
#include "game/ui/game_fail_ui.h"
#include "game/ui/game_win_ui.h"

namespace {
void SetLevelText(engine::TextWidget* text) {
  if (text) text->text = "Level " + std::to_string(GameData::Ins()->Level);
}
}  // namespace

void GameWinUI::OnFirstFrame() {
  if (Win) Win->AddClickListener(this, [this] { GameWin(); });
}

void GameWinUI::Show() {
  UIBase::Show();
  SetLevelText(level);
}

void GameWinUI::GameWin() { GameManager::ins()->GameNext(); }

void GameFailUI::OnFirstFrame() {
  if (Fail) Fail->AddClickListener(this, [this] { GameFail(); });
}

void GameFailUI::Show() {
  UIBase::Show();
  SetLevelText(level);
}

void GameFailUI::GameFail() { GameManager::ins()->GameAgain(); }
