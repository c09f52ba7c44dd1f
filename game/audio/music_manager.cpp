#include "game/audio/music_manager.h"

#include <string>  // paths

#include "engine/app/runtime.h"                 // resources
#include "engine/audio/audio_source.h"          // sources
#include "engine/resources/resource_store.h"    // the song clip
#include "engine/scene/node.h"                  // sources live on the node
#include "game/audio/music_setting.h"           // effect clips
#include "game/data/current_level.h"            // the level's record
#include "game/data/player_settings.h"          // the player's volumes

std::string SongAssetPath(const std::string& musicName) { return "Music/BGM/" + musicName; }

engine::AudioSource* MusicManager::Audio() const { return GetNode()->GetBehaviour<engine::AudioSource>(); }

engine::AudioSource* MusicManager::ChooseSource() {
  engine::AudioSource* candidate = nullptr;
  for (engine::AudioSource* s : _audioSourcesList)
    if (!s->IsPlaying()) candidate = s;
  if (!candidate) {
    candidate = GetNode()->AddBehaviour<engine::AudioSource>();
    _audioSourcesList.push_back(candidate);
  }
  return candidate;
}

void MusicManager::Init(double startSeconds) {
  const auto record = CurrentLevelRow();
  BGM = engine::Runtime::Current().Resources().LoadAsset<engine::AudioClip>(SongAssetPath(record->musicName));
  MusicPlay(BGM, false);
  if (startSeconds > 0 && BGM && songSource_) songSource_->Seek(startSeconds);
  // The effect clips are read now, with the song, rather than by the first pickup: reading
  // them decodes every effect sound, a stall in the middle of the run on a first play.
  MusicSetting::ins();
}

void MusicManager::MusicPlay(const std::shared_ptr<engine::AudioClip>& clip, bool loop) {
  engine::AudioSource* source = ChooseSource();
  const PlayerSettings::Values settings = PlayerSettings::Current();
  const bool song = clip && clip == BGM;
  source->clip = clip;
  source->loop = loop;
  source->volume = song ? settings.MusicGain() : settings.EffectsGain();
  source->Play();
  if (song) songSource_ = source;
}

void MusicManager::MusicPlay(MusicType type, bool /*loop*/) {
  engine::AudioSource* source = ChooseSource();
  auto clip = MusicSetting::ins()->GetMusic(type);
  source->clip = clip;
  source->volume = PlayerSettings::Current().EffectsGain();
  source->PlayOneShot(clip, 1.0f);
}

SongHearing MusicManager::Song() const {
  SongHearing song;
  // The source still holds the song (an effect taken by it afterwards replaces its clip).
  song.asked = BGM && songSource_ && songSource_->clip == BGM && songSource_->IsPlaying();
  if (song.asked) song.heard = songSource_->Time();
  return song;
}

void MusicManager::PauseAll() {
  for (engine::AudioSource* s : _audioSourcesList) s->Pause();
}

void MusicManager::ResumeAll() {
  for (engine::AudioSource* s : _audioSourcesList) s->Resume();
}

void MusicManager::ApplyVolumes() {
  const PlayerSettings::Values settings = PlayerSettings::Current();
  for (engine::AudioSource* s : _audioSourcesList)
    s->SetVolume(s == songSource_ && BGM && s->clip == BGM ? settings.MusicGain() : settings.EffectsGain());
}

void MusicManager::StopAll() {
  for (engine::AudioSource* s : _audioSourcesList) s->Stop();
}

void MusicManager::MusicStop(const std::shared_ptr<engine::AudioClip>& clip) {
  for (engine::AudioSource* s : _audioSourcesList)
    if (s->clip == clip) s->Stop();
}
