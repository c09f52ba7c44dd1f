// RunWatch: a listener of the game's events for headless runs and tests; counts "GameEnd".
#pragma once

#include "game/framework/event/game_base.h"  // subscribes when made

class RunWatch : public GameBase {
public:
  int gameEnds = 0;
  void GameEnd() { ++gameEnds; }
};
