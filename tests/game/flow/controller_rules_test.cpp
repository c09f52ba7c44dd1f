// The game controller and the managers it calls, on the shipped game: when the records are
// saved on the application's events, what the song and the effects do at a fail and a win,
// and the fallbacks of the effect and camera tables.
#include <gtest/gtest.h>

#include <string>  // saved records

#include "engine/audio/audio_source.h"
#include "engine/prefs/pref_store.h"
#include "game/audio/music_manager.h"
#include "game/audio/music_setting.h"
#include "game/flow/game_manager.h"
#include "game/framework/savedata/game_data.h"
#include "game/runner/game_setting.h"
#include "game/support/shipped_game.h"

namespace controller_rules_test {

constexpr float kFrame = 1.0f / 60.0f;

// Each test gets a new fixture, and so its own loaded game.
class ControllerRules : public ::testing::Test {
protected:
  void SetUp() override {
    // Load returns an empty string on success. A failed ASSERT here makes gtest skip the test
    // body, so no test runs on a game that did not load.
    ASSERT_EQ(game.Load(), "");
    game.Runtime().Frame(kFrame);
  }
  std::string SavedGame() { return game.Runtime().Prefs().GetString("GameData"); }
  // The manager's sources playing `clip`.
  static int PlayingOf(const std::shared_ptr<engine::AudioClip>& clip) {
    int n = 0;
    // Clips are matched by pointer, not by content, and a source that holds the clip but has
    // stopped does not count.
    for (engine::AudioSource* s : MusicManager::ins()->_audioSourcesList)
      if (s->clip == clip && s->IsPlaying()) ++n;
    return n;
  }
  testing_support::ShippedGame game;
};

TEST_F(ControllerRules, ARecordIsSavedOnResumeAndOnFocusLossButNotOnPauseOrFocusBack) {
  engine::Runtime& rt = game.Runtime();
  struct Case {
    const char* what;
    bool pause;  // pause events, else focus events
    bool flag;
    bool saves;
  } cases[] = {{"paused", true, true, false},
               {"resumed", true, false, true},
               {"focus back", false, true, false},
               {"focus lost", false, false, true}};
  int level = 1;
  // The cases run in order on one game, so each starts from the record the earlier ones left.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = SavedGame();
    // Sets the local and the live record together: 2, 3, 1, 2 over the four cases. Each save
    // therefore writes a level other than the last saved one, and the text comparison can see it.
    GameData::Ins()->Level = level = level % 3 + 1;  // changed, not saved yet
    c.pause ? rt.Pause(c.flag) : rt.Focus(c.flag);
    EXPECT_EQ(SavedGame() != before, c.saves);
  }
}

TEST_F(ControllerRules, AFailStopsTheSongAndAWinStopsItAndPlaysTheSuccessSound) {
  MusicManager* music = MusicManager::ins();
  const auto success = MusicSetting::ins()->GetMusic(MusicType::Success);
  // The fail goes first, because a success sound left over from a win could spoil its count of 0.
  for (bool win : {false, true}) {
    SCOPED_TRACE(win ? "win" : "fail");
    GameManager::ins()->GameStart();
    game.Runtime().Frame(kFrame);
    // Without this, the count of 0 below would also pass if the song had never begun.
    ASSERT_EQ(PlayingOf(music->BGM), 1);
    win ? GameManager::ins()->GameWin() : GameManager::ins()->GameFail();
    EXPECT_EQ(PlayingOf(music->BGM), 0);
    EXPECT_EQ(PlayingOf(success), win ? 1 : 0);
    GameManager::ins()->GameAgain();
  }
}

TEST_F(ControllerRules, StoppingTheSongLeavesTheEffectsPlaying) {
  MusicManager* music = MusicManager::ins();
  GameManager::ins()->GameStart();
  music->MusicPlay(MusicType::Get, false);
  music->MusicPlay(MusicType::SpeedUp, false);
  music->MusicStop(music->BGM);
  EXPECT_EQ(PlayingOf(music->BGM), 0);
  EXPECT_EQ(PlayingOf(MusicSetting::ins()->GetMusic(MusicType::Get)), 1);
  EXPECT_EQ(PlayingOf(MusicSetting::ins()->GetMusic(MusicType::SpeedUp)), 1);
}

TEST_F(ControllerRules, AnEffectOrCameraPoseTheTablesLackFallsBackToTheirFirstEntry) {
  const auto& effects = MusicSetting::ins()->musicMes;
  // With a single entry, falling back to the first could not be told from falling back to the
  // last.
  ASSERT_GT(effects.size(), 1u);
  EXPECT_EQ(MusicSetting::ins()->GetMusic(static_cast<MusicType>(9)), effects.front().music);
  const auto& poses = GameSetting::ins()->cameraMesArray;
  ASSERT_GT(poses.size(), 1u);
  // Addresses are compared, so GetCamera must return a reference into the table; an equal copy
  // would fail.
  EXPECT_EQ(&GameSetting::ins()->GetCamera(static_cast<CameraTrans>(7)), &poses.front());
}

}  // namespace controller_rules_test
