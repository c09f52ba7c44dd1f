/*
 * Forwards a behaviour's playback calls to its own source in the mixer, held by a weak pointer and
 * a handle. Play and PlayOneShot go through Source(), which creates that source when none is
 * alive, while the other calls go through Live() and reach no mixer without one. Disabling stops
 * the sound but keeps the source; destruction frees it.
 */
#include "engine/audio/audio_source.h"

#include "engine/app/runtime.h"       // the running engine's mixer
#include "engine/audio/audio_clip.h"  // clips handed to the mixer

namespace engine {

AudioSource::~AudioSource() { Release(); }

Mixer* AudioSource::Live() const {
  auto m = mixer_.lock();
  return (m && m->IsAlive(id_)) ? m.get() : nullptr;
}

Mixer* AudioSource::Source() {
  if (Mixer* m = Live()) return m;
  Runtime* runtime = Runtime::TryCurrent();
  if (!runtime) return nullptr;
  std::shared_ptr<Mixer> m = runtime->AudioMixer();
  mixer_ = m;
  id_ = m->CreateSource();
  return m.get();
}

void AudioSource::Release() {
  if (Mixer* m = Live()) m->DestroySource(id_);
  // With the handle cleared, a second Release does nothing, as when the destructor follows
  // OnDestroy.
  id_ = SourceId{};
}

void AudioSource::Play() {
  if (Mixer* m = Source()) m->Play(id_, clip, loop, volume);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) return;
  if (Mixer* m = Source()) {
    // The mixer scales one-shots by the source's volume, which a newly made source has not yet
    // received.
    m->SetVolume(id_, volume);
    m->PlayOneShot(id_, oneShot, volumeScale);
  }
}

void AudioSource::Stop() {
  if (Mixer* m = Live()) m->Stop(id_);
}

void AudioSource::SetVolume(float v) {
  volume = v;
  if (Mixer* m = Live()) m->SetVolume(id_, volume);
}

void AudioSource::Seek(double seconds) {
  if (Mixer* m = Live()) m->Seek(id_, seconds);
}

void AudioSource::Pause() {
  if (Mixer* m = Live()) m->Pause(id_);
}

void AudioSource::Resume() {
  if (Mixer* m = Live()) m->Resume(id_);
}

bool AudioSource::IsPaused() const {
  Mixer* m = Live();
  return m && m->IsPaused(id_);
}

bool AudioSource::IsPlaying() const {
  Mixer* m = Live();
  return m && m->IsPlaying(id_);
}

double AudioSource::Time() const {
  Mixer* m = Live();
  return m ? m->HeardPosition(id_) : 0.0;
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Release(); }

}  // namespace engine
