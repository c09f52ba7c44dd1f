// GameMusicUI: the song list — one card per row of the level table, built once; a close
// button returns to the start screen.
#pragma once

#include "game/ui/ui_base.h"  // base

namespace engine {
class Button;
class Node;
}  // namespace engine
class MusicCard;

class GameMusicUI : public UIBase {
public:
  engine::Button* Close = nullptr;
  MusicCard* musicCard = nullptr;  // the card the list copies
  engine::Node* content = nullptr;

  void Init() override;
  void LoadList();
  void ReturnMain();
};
