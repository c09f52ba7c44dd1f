// The shipped levels on a sound clock that is late, drifts, stalls and leaps: the runner's clock
// follows the song as heard and ends each level within a frame of it.
#include <gtest/gtest.h>

#include <algorithm>  // max
#include <cmath>      // fabs
#include <memory>
#include <string>

#include "game/audio/music_manager.h"
#include "game/audio/song_offset.h"
#include "game/flow/game_manager.h"
#include "game/framework/singleton/debug_setting.h"
#include "game/runner/normal_character.h"
#include "game/runner/player_manager.h"
#include "game/support/drifting_mixer.h"
#include "game/support/shipped_game.h"

namespace {

struct SyncCase {
  int level;
  float fps;
  double late, drift, stallAt, stall;
  int offsetMs;
  double leapAt = 0, leap = 0;
};

}  // namespace

TEST(SongSync, TheRunEndsWithinAFrameOfTheHeardSongAndEveryStepKeepsTheRule) {
  const SyncCase cases[] = {
      {1, 60, 0.150, 0.004, 20.0, 0.25, 0},
      {3, 60, 0.080, -0.003, 0, 0, 60},
      {2, 30, 0.200, 0.002, 40.0, 0.4, -40},
      // The song leaps 0.8 s ahead on level 1's right-hand bend, 14.4 s in.
      {1, 60, 0.050, 0, 0, 0, 0, 14.5, 0.8},
  };
  for (const SyncCase& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " at " + std::to_string(int(c.fps)) + " fps");
    auto mixer = std::make_shared<testing_support::DriftingMixer>();
    mixer->late = c.late;
    mixer->drift = c.drift;
    mixer->stallAt = c.stallAt;
    mixer->stall = c.stall;
    mixer->leapAt = c.leapAt;
    mixer->leap = c.leap;
    testing_support::ShippedGame game(mixer);
    ASSERT_EQ(game.Load(), "");
    engine::Runtime& runtime = game.Runtime();
    SongOffset::SaveMs(runtime.Prefs(), c.offsetMs);
    DebugSetting::ins()->IsOpenDebug = true;  // no steering: obstacles are passed through
    DebugSetting::ins()->IsInvincible = true;
    const float dt = 1.0f / c.fps;
    runtime.Frame(dt);
    GameManager::ins()->SelectLevel(c.level);
    GameManager::ins()->GameStart();
    auto* runner = dynamic_cast<NormalCharacter*>(PlayerManager::ins()->currentCharacter());
    ASSERT_NE(runner, nullptr);
    const SongClock& clock = runner->songClock;
    EXPECT_DOUBLE_EQ(clock.Offset(), c.offsetMs / 1000.0);
    int frames = 0, jumps = 0, broken = 0;
    std::string firstBroken;
    auto check = [&](bool ok, const std::string& what) {
      if (ok) return;
      if (broken++ == 0) firstBroken = "frame " + std::to_string(frames) + ": " + what;
    };
    double endGap = 1e9;
    while (runner->MoveType == CharacterMoveType::Move && frames < 100 * 60) {
      const SongHearing song = MusicManager::ins()->Song();
      const double songTime = song.heard + dt - clock.Offset();  // where it is heard after this frame
      const bool started = clock.Started();
      const double before = clock.Time();
      runtime.Frame(dt);
      ++frames;
      const double step = clock.Time() - before;
      const std::string seen = "step " + std::to_string(step) + " song " + std::to_string(songTime) + " track " +
                               std::to_string(before);
      if (!started) {
        // Waiting until the song has reached the ear, then starting at its heard position.
        check(clock.Started() ? std::fabs(step - std::max(songTime, 0.0)) < 1e-5 : step == 0.0, "start, " + seen);
        continue;
      }
      if (!song.asked || songTime <= 0) {
        check(std::fabs(step - dt) < 1e-6, "no song heard: frame time, " + seen);
        continue;
      }
      const double gap = songTime - (before + dt);
      if (std::fabs(gap) > SongClock::JumpFrames * dt) {
        // Far behind: caught up by two frames' worth at most; far ahead: waited for.
        ++jumps;
        const double want = gap > 0 ? dt + std::min(gap, SongClock::CatchUpFrames * dt) : std::max(dt + gap, 0.0);
        check(std::fabs(step - want) < 1e-5, "catch-up or wait, " + seen);
      } else {
        check(std::fabs(step - dt) <= std::fabs(gap) * SongClock::NudgeShare + 1e-6, "nudge, " + seen);
      }
      endGap = songTime - clock.Time();
    }
    EXPECT_EQ(broken, 0) << "steps off the rule; the first at " << firstBroken;
    EXPECT_EQ(runner->MoveType, CharacterMoveType::Win);
    EXPECT_LT(std::fabs(endGap), dt) << "heard song less track at the end";
    if (c.stall > 0 || c.leap > 0) {
      EXPECT_GT(jumps, 0) << "the stall is waited out, the leap caught up";
    }
  }
}
