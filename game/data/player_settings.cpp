/*
 * Turns the four stored texts into a Values and back. Load checks each text by itself, so one
 * damaged entry falls back to its default while the others keep what was stored. Save writes only
 * forms that Load accepts. Nothing is cached here: Current reads the store again on each call.
 */
#include "game/data/player_settings.h"

#include <algorithm>     // clamp
#include <charconv>      // from_chars
#include <string>        // the stored text
#include <system_error>  // errc

#include "engine/app/runtime.h"       // the current store
#include "engine/prefs/pref_store.h"  // the store

namespace PlayerSettings {
namespace {

// A whole percent 0..100, else `fallback`.
int PercentOr(const engine::PrefStore& prefs, const char* key, int fallback) {
  const std::string text = prefs.GetString(key);
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [at, ec] = std::from_chars(text.data(), end, value);
  // The number must fill the whole text: "80%" stops before the end and " 80" fails at once, as
  // from_chars skips no white space. "101" converts but is out of range.
  if (text.empty() || ec != std::errc() || at != end || value < 0 || value > 100) return fallback;
  return value;
}

// "1" or "0", else `fallback`.
bool SwitchOr(const engine::PrefStore& prefs, const char* key, bool fallback) {
  const std::string text = prefs.GetString(key);
  if (text == "1") return true;
  if (text == "0") return false;
  return fallback;
}

}  // namespace

Values Load(const engine::PrefStore& prefs) {
  const Values defaults;
  Values v;
  v.musicPercent = PercentOr(prefs, MusicVolumeKey, defaults.musicPercent);
  v.effectsPercent = PercentOr(prefs, EffectsVolumeKey, defaults.effectsPercent);
  v.vibration = SwitchOr(prefs, VibrationKey, defaults.vibration);
  v.reducedMotion = SwitchOr(prefs, ReducedMotionKey, defaults.reducedMotion);
  return v;
}

void Save(engine::PrefStore& prefs, const Values& values) {
  // Without the clamp a stored "-5" would later read as the default 100, full volume instead of
  // silence.
  prefs.SetString(MusicVolumeKey, std::to_string(std::clamp(values.musicPercent, 0, 100)));
  prefs.SetString(EffectsVolumeKey, std::to_string(std::clamp(values.effectsPercent, 0, 100)));
  prefs.SetString(VibrationKey, values.vibration ? "1" : "0");
  prefs.SetString(ReducedMotionKey, values.reducedMotion ? "1" : "0");
}

Values Current() { return Load(engine::Runtime::Current().Prefs()); }

}  // namespace PlayerSettings
