#include "game/ui/start_ui.h"

#include <string>  // texts

#include "engine/app/runtime.h"                    // the resource store
#include "engine/resources/resource_store.h"       // songs on their way
#include "engine/ui/button.h"                      // the song list button
#include "game/input/input_actions.h"              // a key or a pad's start
#include "engine/ui/text_widget.h"                 // texts
#include "game/audio/music_manager.h"              // the song's path
#include "game/data/current_level.h"               // the level's record
#include "game/flow/game_manager.h"                // starting a run
#include "game/framework/savedata/game_data.h"     // the level number
#include "game/ui/best_results_view.h"             // the level's bests
#include "game/track/level_sections.h"             // a practice's start time
#include "game/ui/settings_ui.h"                   // the settings
#include "game/ui/game_music_ui.h"                 // the song list
#include "game/ui/ui_manager.h"                    // screens

void StartUI::Init() {
  if (SelectBtn) SelectBtn->AddClickListener(this, [this] { SelectLevel(); });
  if (startLabel) readyText_ = startLabel->text;
  SettingsUI::AddEntry(*this);
}

void StartUI::Show() {
  UIBase::Show();
  const int32_t n = GameData::Ins()->Level;
  if (level) level->text = "Level " + std::to_string(n);
  if (level && GameManager::ins()->Practice())
    level->text += " from " + SectionTimeText(static_cast<int>(GameManager::ins()->Practice()->startSeconds * 1000.0 + 0.5));
  const auto record = CurrentLevelRow();
  if (Music) Music->text = record->musicName;
  ShowBestOnStart(*GetNode());
  startWanted = false;
  ShowStartLabel();
}

bool StartUI::SongOnItsWay() const {
  return engine::Runtime::Current().Resources().AssetPending(SongAssetPath(CurrentLevelRow()->musicName));
}

void StartUI::ShowStartLabel() {
  if (startLabel) startLabel->text = SongOnItsWay() ? LoadingText : readyText_;
}

void StartUI::OnFrame() {
  ShowStartLabel();
  if (ReadActions(engine::Runtime::Current()).start.given) return GameStart();  // Enter, Space, south
  if (startWanted && !SongOnItsWay()) {
    startWanted = false;
    GameManager::ins()->GameStart();
  }
}

void StartUI::SelectLevel() {
  Hide();
  if (auto* list = UIManager::ins()->GetUI<GameMusicUI>()) list->Show();
}

void StartUI::GameStart() {
  if (SongOnItsWay()) {
    startWanted = true;
    return;
  }
  GameManager::ins()->GameStart();
}
