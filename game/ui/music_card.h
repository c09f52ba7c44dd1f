// MusicCard: one song of the song list. Shows the level's song name (shrunk, then cut, to fit
// the card: the template's smallest size) and marks the current level's card in the colours
// of the game's start button; clicking it switches the game to that level and returns to the
// start screen.
#pragma once

#include <memory>  // the record

#include "engine/core/colour.h"               // the card's own colours
#include "game/data/table_records.h"          // the record
#include "game/framework/event/game_base.h"   // base

namespace engine {
class Button;
class TextWidget;
}  // namespace engine

class MusicCard : public GameBase {
public:
  std::shared_ptr<LevelInfo> _info;
  engine::TextWidget* MusicName = nullptr;
  engine::Button* Select = nullptr;

  void Init(std::shared_ptr<LevelInfo> info);
  void SetCard();  // the name and the current level's mark, as the game stands now
  void OnClickSelectLevel();

protected:
  void OnFirstFrame() override;

private:
  bool cardColours_ = false;  // the template's colours read
  engine::Colour backColour_, nameColour_;
};
