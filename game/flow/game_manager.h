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
//
// Practice (practice_run.h): Practise enters a level at one of its sections and shows its
// start screen; from then on every start (the start control, the pause's Restart, the fail
// screen's retry, which starts it at once) plays from that section, until the practice ends:
// the win screen's button, the pause's Songs or EndPractice go back to the player's own level
// and the song list; a song card chosen the usual way ends it too. The saved current level
// stays the player's throughout (GameData::keptLevel), and a practice run keeps no best result.
#pragma once

#include <cstdint>     // level numbers
#include <functional>  // a level visit
#include <optional>    // a practice run
#include <string>      // failures

#include "engine/core/object.h"                        // the error screen, by liveness
#include "game/flow/practice_run.h"                    // a practice run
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
  // Practice of `level` from its section `section` (from 1): enters it and shows its start
  // screen. False (nothing changed, or the error screen shows why) when the level has no such
  // section or cannot be entered.
  bool Practise(int32_t level, int section);
  // Back to the player's own level (still saved), on the song list.
  void EndPractice();
  // The practice under way, if any: the one place that says whether a run is a practice.
  const std::optional<PracticeRun>& Practice() const { return practice_; }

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
  // The shown level left for level `level`, which is entered; false when it could not be (the
  // game came back to the level it left, as Visit does).
  bool MoveToLevel(int32_t level);
  void ComeBack(int32_t from, const std::string& why);
  // Builds the saved level; when its tables fail and it is not level 1, level 1 instead.
  // Answers why the saved level failed, or empty.
  std::string BuildStartLevel();
  void ShowLevelError(const std::string& why, int32_t backTo);

  engine::Ref<engine::Node> errorScreen_;
  std::optional<PracticeRun> practice_;
};
