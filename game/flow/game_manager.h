// GameManager: the game controller. Runs the fixed sequences that move the game between the
// load, the start screen, a run, a lost run and a won run, and picks the level; keeps a won or
// lost run's result among the level's bests (RecordBestResult, game/ui/run_best.h: the one
// call a run that must not count skips); saves every record when the application resumes,
// loses focus or quits. Owns no data of its own.
//
// A level that cannot be entered or replayed after the load (AGAIN, NEXT, a song card: a
// damaged road or cube table, a piece kind or template missing — any failure the world
// builder raises) does not stop the game: the game goes back to the level it was on (the
// last one that loaded, still built and bound to the rows it had), that level stays the
// current and saved one, and the failure, with its file and line, shows on the level error
// screen, whose Back leads to that level's start screen. The error line goes to the log too.
#pragma once

#include <cstdint>     // level numbers
#include <functional>  // a level visit
#include <string>      // failures

#include "engine/core/object.h"                        // the error screen, by liveness
#include "game/framework/singleton/mono_singleton.h"  // single instance

namespace engine {
class Node;
}

class GameManager : public Vantro::Singleton::MonoSingleton<GameManager> {
public:
  void GameLoad();
  void GameStart();
  void GameFail();
  void GameWin();
  void GameAgain();
  void GameNext();
  // From the pause's menu: the held run left, its song stopped and the level set back as
  // AGAIN does, then a new run at once (Restart) or the song list (Songs).
  void GameRestart();
  void GameToSongs();
  void SelectLevel(int32_t level);

  // Why the load sequence failed (a damaged table, a missing template); empty once it loaded.
  std::string loadError;
  // Why the last level change failed while its error screen shows; empty otherwise.
  std::string levelError;
  // Back from the level error screen: it goes and the start screen shows.
  void CloseLevelError();

protected:
  void OnCreate() override;
  void OnPause(bool paused) override;
  void OnFocus(bool focused) override;
  void OnQuit() override;

private:
  // Runs a visit of a level (entered or replayed); on a failure goes back to level `from`.
  bool Visit(int32_t from, const std::function<void()>& visit);
  // The level set back to its start after a run (AGAIN, the pause's menu); false when it
  // could not be built again (the game came back to it and shows why).
  bool ResetLevel();
  void ComeBack(int32_t from, const std::string& why);
  // Builds the saved level; when its tables fail and it is not level 1, level 1 instead.
  // Answers why the saved level failed, or empty.
  std::string BuildStartLevel();
  void ShowLevelError(const std::string& why, int32_t backTo);

  engine::Ref<engine::Node> errorScreen_;
};
