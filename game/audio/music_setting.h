// MusicSetting: the effect clip of each sound kind. Loaded from "Setting/MusicSetting".
#pragma once

#include <memory>  // clips
#include <vector>  // entries

#include "engine/audio/audio_clip.h"                     // clips
#include "game/flow/shared/game_enums.h"                 // sound kinds
#include "game/framework/singleton/setting_singleton.h"  // single instance

struct MusicMes {
  MusicType type = MusicType::Get;
  std::shared_ptr<engine::AudioClip> music;
};

class MusicSetting : public Vantro::Singleton::SettingSingleton<MusicSetting> {
public:
  std::vector<MusicMes> musicMes;

  // The clip of the first entry of `type`; the first entry's clip when none has it. The list
  // must not be empty.
  std::shared_ptr<engine::AudioClip> GetMusic(MusicType type) const;
};
