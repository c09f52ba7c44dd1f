/*
 * Stores the song offset as decimal text and clamps it on both write and read, so a stored "900"
 * still loads as 500.
 */
#include "game/audio/song_offset.h"

#include <algorithm>     // clamp
#include <charconv>      // from_chars
#include <string>        // the stored text
#include <system_error>  // errc

#include "engine/prefs/pref_store.h"  // the store

namespace SongOffset {

int LoadMs(const engine::PrefStore& prefs) {
  const std::string text = prefs.GetString(Key);
  int ms = 0;
  const char* end = text.data() + text.size();
  const auto [at, ec] = std::from_chars(text.data(), end, ms);
  // The end check refuses trailing text: "12ms" gives 0, not 12.
  if (ec != std::errc() || at != end) return 0;
  return std::clamp(ms, -MaxMs, MaxMs);
}

void SaveMs(engine::PrefStore& prefs, int ms) { prefs.SetString(Key, std::to_string(std::clamp(ms, -MaxMs, MaxMs))); }

}  // namespace SongOffset
