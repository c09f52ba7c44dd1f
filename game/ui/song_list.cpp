// The song list and its cards.
#include <cstddef>  // card positions
#include <utility>  // handing records on
#include <vector>   // the cards

#include "engine/app/runtime.h"                  // the type registry's catalogue
#include "engine/reflect/type_registry.h"        // copying the card
#include "engine/resources/node_copy.h"          // copying the card
#include "engine/scene/node.h"                   // the list's content
#include "engine/ui/button.h"                    // buttons
#include "engine/ui/image_widget.h"              // the card's colour
#include "engine/ui/scroll_area.h"               // whether more lies below
#include "engine/ui/text_widget.h"               // the song name
#include "game/data/game_data_manager.h"         // the level table
#include "game/data/level_data.h"                // level rows
#include "game/data/song_difficulty.h"           // an imported song's difficulty
#include "game/flow/game_manager.h"              // choosing a level
#include "game/framework/savedata/game_data.h"   // the current level
#include "game/input/input_actions.h"            // back
#include "game/ui/best_results_view.h"          // the card's bests
#include "game/ui/game_music_ui.h"
#include "game/ui/music_card.h"
#include "game/ui/song_card_removal.h"
#include "game/ui/section_chooser.h"          // the card's PRACTICE
#include "game/ui/start_ui.h"
#include "game/ui/ui_manager.h"

void GameMusicUI::Init() {
  LoadList();
  // The listener is added here because Init runs once per screen. LoadList and RefreshList leave
  // it alone.
  if (Close) Close->AddClickListener(this, [this] { ReturnMain(); });
}

void GameMusicUI::Show() {
  UIBase::Show();
  if (!content) return;
  for (const auto& child : content->Children())
    if (!child->IsDestroyed())
      if (MusicCard* card = child->GetBehaviour<MusicCard>()) card->SetCard();
}

// Appends a card for each row without looking at cards already under content, so a second call
// would show every song twice. Later table reads go through RefreshList.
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
  // Destroyed cards can still be listed under content, so they are skipped and not given a row.
  for (const auto& child : content->Children())
    if (!child->IsDestroyed())
      if (MusicCard* card = child->GetBehaviour<MusicCard>()) cards.push_back(card);
  const auto& rows = GameDataManager::ins()->Get<LevelData>()->levelList;
  // With 3 cards and 5 rows, cards 0 to 2 are rebound and rows 3 and 4 get new cards.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i < cards.size()) cards[i]->Init(rows[i]);
    else AddCard(rows[i]);
  }
  // With 3 cards and 2 rows, i starts at 2 and only the last card goes. Cards added above are not
  // in this vector.
  for (std::size_t i = rows.size(); i < cards.size(); ++i) engine::Runtime::Current().GetScene().Destroy(cards[i]->GetNode());
}

void GameMusicUI::ReturnMain() {
  Hide();
  if (auto* start = UIManager::ins()->GetUI<StartUI>()) start->Show();
}

void GameMusicUI::OnFrame() {
  if (more && content && content->Parent()) {
    engine::ScrollArea* list = content->Parent()->GetBehaviour<engine::ScrollArea>();
    more->GetNode()->SetShown(list && list->Offset() + 1.0f < list->MaxOffset());
  }
  if (ReadActions(engine::Runtime::Current()).back.given) ReturnMain();
}

void MusicCard::Init(std::shared_ptr<LevelInfo> info) {
  _info = std::move(info);
  SetCard();
}

namespace {
// The current level's card: the colours of the start button.
const engine::Colour kCurrentCard(1.0f, 0.82f, 0.23f, 1.0f);
const engine::Colour kCurrentName(0.06f, 0.08f, 0.16f, 1.0f);
}  // namespace

// An imported song's card names the difficulty it was laid at after its title.
void MusicCard::SetCard() {
  if (!_info) return;
  if (MusicName) {
    MusicName->text = _info->songName;
    const auto difficulty =
        songimport::StoredDifficulty(engine::Runtime::Current().Paths().persistentData, _info->songName);
    if (difficulty) MusicName->text += std::string("  ") + songimport::DifficultyTitle(*difficulty);
  }
  auto* back = GetNode()->GetBehaviour<engine::ImageWidget>();
  if (!cardColours_) {  // the template's own colours, kept for the other cards
    cardColours_ = true;
    backColour_ = back ? back->colour : engine::Colour();
    nameColour_ = MusicName ? MusicName->colour : engine::Colour();
  }
  const bool current = _info->level == GameData::Ins()->Level;
  if (back) back->colour = current ? kCurrentCard : backColour_;
  if (MusicName) MusicName->colour = current ? kCurrentName : nameColour_;
  ShowBestOnCard(*GetNode(), MusicName, *_info, current);
  FitRemoveButton(*this);
}

void MusicCard::OnFirstFrame() {
  if (Select) Select->AddClickListener(this, [this] { OnClickSelectLevel(); });
  SectionChooser::AddEntry(*this);
}

void MusicCard::OnClickSelectLevel() {
  if (!_info) return;
  // The level is chosen before the start screen shows, because StartUI::Show reads the level and
  // its song at that moment.
  GameManager::ins()->SelectLevel(_info->level);
  if (auto* list = UIManager::ins()->GetUI<GameMusicUI>()) list->Hide();
  if (auto* start = UIManager::ins()->GetUI<StartUI>()) start->Show();
}
