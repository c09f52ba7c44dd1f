// PlayerSettings: the player's own choices of sound and motion — the song's volume, the
// effects' volume, whether the phone vibrates, reduced motion — kept in the preference store,
// one key each. The settings screen changes them; each reader takes them when it acts (the
// music manager when a sound starts and when the screen changes a volume, the vibration on
// each call, the crash reaction when a crash starts, the camera on each glide), so a change
// holds from the next sound, call or move on. The sync offset is kept beside them by
// SongOffset (game/audio/song_offset.h).
//
// Stored: volumes as whole percents ("0".."100"), the switches as "1" or "0". A value that is
// missing, not in that form or out of range reads as its default (full volume, vibration on,
// reduced motion off), so a damaged store never silences the game or stops the camera.
// Does not: apply anything itself or save the store (the runtime saves dirty preferences at
// the frame's end).
#pragma once

namespace engine {
class PrefStore;
}

namespace PlayerSettings {

inline constexpr const char* MusicVolumeKey = "MusicVolume";
inline constexpr const char* EffectsVolumeKey = "EffectsVolume";
inline constexpr const char* VibrationKey = "Vibration";
inline constexpr const char* ReducedMotionKey = "ReducedMotion";
inline constexpr int VolumeStepPercent = 10;  // one step of the screen's volume controls

struct Values {
  int musicPercent = 100;
  int effectsPercent = 100;
  bool vibration = true;
  bool reducedMotion = false;

  float MusicGain() const { return static_cast<float>(musicPercent) / 100.0f; }
  float EffectsGain() const { return static_cast<float>(effectsPercent) / 100.0f; }
  friend bool operator==(const Values&, const Values&) = default;
};

Values Load(const engine::PrefStore& prefs);
// Stores every value; volumes are kept within 0..100.
void Save(engine::PrefStore& prefs, const Values& values);
// The current runtime's settings (Load of its preference store).
Values Current();

}  // namespace PlayerSettings
