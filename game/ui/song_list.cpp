// The song list and its cards.
#include <cstddef>  // card positions
#include <utility>  // handing records on
#include <vector>   // the cards

#include "engine/app/runtime.h"                  // the type registry's catalogue
#include "engine/reflect/type_registry.h"        // copying the card
#include "engine/resources/node_copy.h"          // copying the card
#include "engine/scene/node.h"                   // the list's content
#include "engine/ui/button.h"                    // buttons
#include "engine/ui/text_widget.h"               // the song name
#include "game/data/game_data_manager.h"         // the level table
#include "game/data/level_data.h"                // level rows
#include "game/flow/game_manager.h"              // choosing a level
#include "game/input/input_actions.h"            // back
#include "game/ui/game_music_ui.h"
#include "game/ui/music_card.h"
#include "game/ui/start_ui.h"
#include "game/ui/ui_manager.h"

void GameMusicUI::Init() {
  LoadList();
  if (Close) Close->AddClickListener(this, [this] { ReturnMain(); });
}

void GameMusicUI::LoadList() {
  if (!musicCard || !content) return;
  for (const auto& record : GameDataManager::ins()->Get<LevelData>()->levelList) AddCard(record);
}

void GameMusicUI::AddCard(std::shared_ptr<LevelInfo> record) {
  engine::Node* copy = engine::CopyNode(*musicCard->GetNode(), content, engine::TypeRegistry::Main());
  MusicCard* card = copy ? copy->GetBehaviour<MusicCard>() : nullptr;
  if (card) card->Init(std::move(record));
}

void GameMusicUI::RefreshList() {
  if (!musicCard || !content) return;
  std::vector<MusicCard*> cards;
  for (const auto& child : content->Children())
    if (!child->IsDestroyed())
      if (MusicCard* card = child->GetBehaviour<MusicCard>()) cards.push_back(card);
  const auto& rows = GameDataManager::ins()->Get<LevelData>()->levelList;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i < cards.size()) cards[i]->Init(rows[i]);
    else AddCard(rows[i]);
  }
  for (std::size_t i = rows.size(); i < cards.size(); ++i) engine::Runtime::Current().GetScene().Destroy(cards[i]->GetNode());
}

void GameMusicUI::ReturnMain() {
  Hide();
  if (auto* start = UIManager::ins()->GetUI<StartUI>()) start->Show();
}

void GameMusicUI::OnFrame() {
  if (ReadActions(engine::Runtime::Current()).back.given) ReturnMain();
}

void MusicCard::Init(std::shared_ptr<LevelInfo> info) {
  _info = std::move(info);
  SetCard();
}

void MusicCard::SetCard() {
  if (MusicName && _info) MusicName->text = _info->songName;
}

void MusicCard::OnFirstFrame() {
  if (Select) Select->AddClickListener(this, [this] { OnClickSelectLevel(); });
}

void MusicCard::OnClickSelectLevel() {
  if (!_info) return;
  GameManager::ins()->SelectLevel(_info->level);
  if (auto* list = UIManager::ins()->GetUI<GameMusicUI>()) list->Hide();
  if (auto* start = UIManager::ins()->GetUI<StartUI>()) start->Show();
}
