// GameMusicUI: the song list — one card per row of the level table, built at load; a close
// button (or the back of Escape or P) returns to the start screen. When the level table is read again while the game runs
// (a song imported), RefreshList gives the list a card for each new row.
#pragma once

#include <memory>  // records

#include "game/data/table_records.h"  // LevelInfo
#include "game/ui/ui_base.h"          // base

namespace engine {
class Button;
class ImageWidget;
class Node;
}  // namespace engine
class MusicCard;
class SongRemoval;

class GameMusicUI : public UIBase {
public:
  engine::Button* Close = nullptr;
  MusicCard* musicCard = nullptr;  // the card the list copies
  engine::Node* content = nullptr;
  engine::ImageWidget* more = nullptr;  // shown while more songs lie below the list's foot
  SongRemoval* removal = nullptr;  // takes the player's own songs out; none: the cards offer no removal

  void Init() override;
  void Show() override;  // the cards marked for the current level
  void LoadList();
  // Binds the cards to the level table's rows as read now, in table order: a card is added
  // for each row beyond the cards, and cards beyond the rows go.
  void RefreshList();
  void ReturnMain();
  // The cards of the songs `offered` takes out get a REMOVE button (song_card_removal.h); null
  // takes it back. The giver calls again with null before it ends.
  void OfferRemoval(SongRemoval* offered);

protected:
  void OnFrame() override;

private:
  void AddCard(std::shared_ptr<LevelInfo> record);
};
