/*
 * Finds a sound kind's clip by scanning the list in order.
 */
#include "game/audio/music_setting.h"

#include "engine/core/errors.h"  // an empty effect table

std::shared_ptr<engine::AudioClip> MusicSetting::GetMusic(MusicType type) const {
  // Without this check, front() below would be undefined on an empty list.
  if (musicMes.empty()) throw engine::IndexOutOfRangeError("MusicSetting.musicMes is empty");
  for (const MusicMes& m : musicMes)
    if (m.type == type) return m.music;
  return musicMes.front().music;
}
