// MusicCard: one song of the song list. Shows the level's song name; clicking it switches the
// game to that level and returns to the start screen.
#pragma once

#include <memory>  // the record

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
  void SetCard();
  void OnClickSelectLevel();

protected:
  void OnFirstFrame() override;
};
