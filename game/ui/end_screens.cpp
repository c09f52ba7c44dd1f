// The win and fail screens: one button each, wired on the screen's first frame, and the run's
// result filled in when shown.
#include <string>  // texts

#include "engine/app/runtime.h"                  // the actions' runtime
#include "engine/ui/button.h"                    // the buttons
#include "engine/ui/text_widget.h"               // the level text
#include "game/flow/game_manager.h"              // next level, again
#include "game/framework/savedata/game_data.h"   // the level number
#include "game/input/input_actions.h"            // a key or a pad's press
#include "game/ui/game_fail_ui.h"
#include "game/ui/game_win_ui.h"
#include "game/ui/best_results_view.h"       // the level's bests
#include "game/ui/run_result.h"              // the run's result

namespace {
void SetLevelText(engine::TextWidget* text) {
  if (text) text->text = "Level " + std::to_string(GameData::Ins()->Level);
}

void SetText(engine::TextWidget* widget, const std::string& text) {
  if (widget) widget->text = text;
}

template <typename Screen>
void SetResultTexts(Screen& screen, bool won) {
  const RunResult r = ReadRunResult(won);
  SetText(screen.Score, ScoreText(r));
  SetText(screen.Pickups, PickupsText(r));
  SetText(screen.Progress, ProgressText(r));
  ShowBestOnEndScreen(*screen.GetNode());
}
}  // namespace

void GameWinUI::OnFirstFrame() {
  if (Win) Win->AddClickListener(this, [this] { GameWin(); });
}

void GameWinUI::Show() {
  UIBase::Show();
  SetLevelText(level);
  SetResultTexts(*this, true);
}

void GameWinUI::GameWin() { GameManager::ins()->GameNext(); }

void GameWinUI::OnFrame() {
  if (ReadActions(engine::Runtime::Current()).start.given) GameWin();
}

void GameFailUI::OnFirstFrame() {
  if (Fail) Fail->AddClickListener(this, [this] { GameFail(); });
}

void GameFailUI::Show() {
  UIBase::Show();
  SetLevelText(level);
  SetResultTexts(*this, false);
}

void GameFailUI::GameFail() { GameManager::ins()->GameAgain(); }

void GameFailUI::OnFrame() {
  if (ReadActions(engine::Runtime::Current()).start.given) GameFail();
}
