// GameManager: the game controller. Runs the fixed sequences that move the game between the
// load, the start screen, a run, a lost run and a won run, and picks the level; saves every
// record when the application resumes, loses focus or quits. Owns no data of its own.
#pragma once

#include <cstdint>  // level numbers
#include <string>   // the load failure

#include "game/framework/singleton/mono_singleton.h"  // single instance

class GameManager : public Vantro::Singleton::MonoSingleton<GameManager> {
public:
  void GameLoad();
  void GameStart();
  void GameFail();
  void GameWin();
  void GameAgain();
  void GameNext();
  void SelectLevel(int32_t level);

  // Why the load sequence, or the build of a level on its first visit, failed (a damaged
  // table, a missing template); empty while everything loaded.
  std::string loadError;

protected:
  void OnCreate() override;
  void OnPause(bool paused) override;
  void OnFocus(bool focused) override;
  void OnQuit() override;
};
