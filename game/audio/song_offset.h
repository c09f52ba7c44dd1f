// SongOffset: the player's offset in milliseconds between the song as the mixer reports it and
// as the player hears it (positive: the sound reaches the ear later, as through a wireless
// headset), kept in the preference store under SongOffset::Key. The calibration screen
// measures and stores it; the runner's clock reads it when a run starts.
#pragma once

namespace engine {
class PrefStore;
}

namespace SongOffset {

inline constexpr const char* Key = "SongOffsetMs";
inline constexpr int MaxMs = 500;  // a stored value further out is taken as this bound

// The stored offset; 0 when none is stored or the text is not a whole number.
int LoadMs(const engine::PrefStore& prefs);
// Stores ms, kept within ±MaxMs.
void SaveMs(engine::PrefStore& prefs, int ms);

}  // namespace SongOffset
