// MusicManager: plays the level's song and the one-shot effects on audio sources of its own
// node, adding a source when every one is busy and otherwise taking the last idle one. It
// remembers which source the song went to, so the runner can follow the song as heard. The
// song plays at the player's music volume and the effects at their effects volume
// (game/data/player_settings.h), read as each sound starts; ApplyVolumes sets a changed one on
// the sounds already playing.
#pragma once

#include <memory>  // clips
#include <string>  // song paths
#include <vector>  // sources

#include "game/audio/song_hearing.h"                  // what is heard of the song
#include "game/flow/shared/game_enums.h"              // effect kinds
#include "game/framework/singleton/mono_singleton.h"  // single instance

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

// The resource path of a level's song: "Music/BGM/<musicName>".
std::string SongAssetPath(const std::string& musicName);

class MusicManager : public Vantro::Singleton::MonoSingleton<MusicManager> {
public:
  std::vector<engine::AudioSource*> _audioSourcesList;
  std::shared_ptr<engine::AudioClip> BGM;

  // The first audio source on the manager's node, or none.
  engine::AudioSource* Audio() const;

  // Loads and starts the level's song; from `startSeconds` into it (a practice section's
  // start), seeking the playing song there.
  void Init(double startSeconds = 0);
  void MusicPlay(const std::shared_ptr<engine::AudioClip>& clip, bool loop);
  void MusicPlay(MusicType type, bool loop);
  void MusicStop(const std::shared_ptr<engine::AudioClip>& clip);
  void StopBGM() { MusicStop(BGM); }

  // The run's song as heard: whether it was started and still plays, and its heard position.
  SongHearing Song() const;
  // Holds every source where it is / lets them go on (the run is paused and resumed).
  void PauseAll();
  void ResumeAll();
  void StopAll();  // every sound, paused or not (a held run left)
  // The player's volumes now, on every source: the song's on the one playing the song, the
  // effects' on the others.
  void ApplyVolumes();

private:
  engine::AudioSource* ChooseSource();

  engine::AudioSource* songSource_ = nullptr;  // the source the song was last started on
};
