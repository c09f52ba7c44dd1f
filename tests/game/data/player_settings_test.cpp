// The player's settings as the preference store keeps them: the values the screen writes read
// back; a value missing, damaged or out of range reads as its default; volumes saved out of
// range are kept within 0..100.
#include <gtest/gtest.h>

#include <string>  // stored texts

#include "engine/prefs/pref_store.h"
#include "game/data/player_settings.h"
#include "game/support/game_runtime.h"

namespace player_settings_test {

// Comparing the whole Values struct also checks that a bad text under one key leaves the other
// settings at their defaults.
TEST(PlayerSettings, StoredTextsReadAsTheirValuesOrTheDefaults) {
  struct Case {
    const char* what;
    const char* key;
    const char* stored;  // nullptr: no value
    PlayerSettings::Values read;
  };
  const PlayerSettings::Values d;  // full volumes, vibration on, reduced motion off
  // Changes a copy of the defaults, so a row states only the field expected to differ.
  auto with = [&d](auto change) {
    PlayerSettings::Values v = d;
    change(v);
    return v;
  };
  using PlayerSettings::EffectsVolumeKey, PlayerSettings::MusicVolumeKey, PlayerSettings::ReducedMotionKey,
      PlayerSettings::VibrationKey;
  // The row with "-10" separates defaulting from clamping: clamping would give 0, but full volume
  // is expected. "0.8" and "80%" must not pass as 0 and 80 by reading just their leading digits.
  const Case cases[] = {
      {"nothing stored", MusicVolumeKey, nullptr, d},
      {"music at 80", MusicVolumeKey, "80", with([](auto& v) { v.musicPercent = 80; })},
      {"music off", MusicVolumeKey, "0", with([](auto& v) { v.musicPercent = 0; })},
      {"music above full", MusicVolumeKey, "101", d},
      {"music below silence", MusicVolumeKey, "-10", d},
      {"music as a fraction", MusicVolumeKey, "0.8", d},
      {"music with a sign", MusicVolumeKey, "+80", d},
      {"music with a unit", MusicVolumeKey, "80%", d},
      {"music empty", MusicVolumeKey, "", d},
      {"music far too large for a number", MusicVolumeKey, "99999999999999999999", d},
      {"effects at 30", EffectsVolumeKey, "30", with([](auto& v) { v.effectsPercent = 30; })},
      {"effects damaged", EffectsVolumeKey, "loud", d},
      {"vibration off", VibrationKey, "0", with([](auto& v) { v.vibration = false; })},
      {"vibration on", VibrationKey, "1", d},
      {"vibration damaged", VibrationKey, "false", d},
      {"vibration out of range", VibrationKey, "2", d},
      {"reduced motion on", ReducedMotionKey, "1", with([](auto& v) { v.reducedMotion = true; })},
      {"reduced motion damaged", ReducedMotionKey, "yes", d},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each row, because the expected values assume that no text from an earlier row
    // is still stored.
    testing_support::GameRuntime game;
    engine::PrefStore& prefs = game.Runtime().Prefs();
    // A null pointer leaves the key absent, which is a different case from the stored empty text.
    if (c.stored) prefs.SetString(c.key, c.stored);
    EXPECT_EQ(PlayerSettings::Load(prefs), c.read);
  }
}

TEST(PlayerSettings, SavedValuesReadBackAndVolumesStayWithinTheirRange) {
  testing_support::GameRuntime game;
  engine::PrefStore& prefs = game.Runtime().Prefs();
  // Neither volume is at its default, so a Save that wrote nothing would fail the comparison.
  const PlayerSettings::Values chosen{40, 0, false, true};
  PlayerSettings::Save(prefs, chosen);
  EXPECT_EQ(PlayerSettings::Load(prefs), chosen);
  // Here -5 must come back as 0, although Load turns a negative stored text into full volume.
  PlayerSettings::Save(prefs, {250, -5, true, false});
  const PlayerSettings::Values kept{100, 0, true, false};
  EXPECT_EQ(PlayerSettings::Load(prefs), kept);
  // The raw text is needed as proof: an unclamped "250" would also load as 100, through the
  // default.
  EXPECT_EQ(prefs.GetString(PlayerSettings::MusicVolumeKey), "100");
}

}  // namespace player_settings_test
