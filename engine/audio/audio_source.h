// AudioSource: a behaviour that plays sound for its node — a main clip (from the start,
// looping or not) and one-shots on top — through the running engine's mixer.
//
// Does: read `clip`, `loop` and `volume` when Play starts the main sound; play one-shots of any
// clip at `volume` times a scale without touching the main sound; stop both; tell whether
// anything still plays and the main sound's position as heard. Its mixer source is made on
// the first Play and freed when the behaviour is destroyed; disabling it or hiding its node
// stops its sound. Without a running engine every call does nothing and nothing plays.
// Pause holds the main sound and the one-shots where they are, Resume goes on from there (the
// heard position stays where it was paused in between).
// Does not: place sound in space (every source plays at the listener) or fade.
#pragma once

#include <memory>  // clips, the mixer

#include "engine/audio/mixer.h"       // SourceId
#include "engine/scene/behaviour.h"   // the base

namespace engine {

class AudioClip;

class AudioSource : public Behaviour {
public:
  std::shared_ptr<AudioClip> clip;  // the main sound, read by Play
  bool loop = false;                // read by Play
  float volume = 1.0f;              // 0..1; read by Play and PlayOneShot (SetVolume: at once)

  // Plays `clip` from its start, replacing the main sound; without a clip it stays silent.
  void Play();
  // Plays `oneShot` once at volume * volumeScale, on top of whatever plays.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
  void Stop();
  // Sets `volume` and applies it at once to what already plays (the main sound and, scaled,
  // the one-shots).
  void SetVolume(float v);
  // Moves the playing main sound to `seconds` into its clip, exactly to the frame nearest it
  // (engine/audio/mixer.h); the one-shots go on.
  void Seek(double seconds);
  void Pause();
  void Resume();
  bool IsPlaying() const;  // true while paused too
  bool IsPaused() const;
  // The main sound's position in seconds as heard (negative while its start is on the way to
  // the listener); 0 when it is not playing.
  double Time() const;
  // This behaviour's source in the mixer (none before the first Play), for tests that read a
  // mixer's state.
  SourceId Id() const { return id_; }

  ~AudioSource() override;

protected:
  void OnDisable() override;
  void OnDestroy() override;

private:
  Mixer* Source();        // the mixer, making this behaviour's source on first use; may be null
  Mixer* Live() const;    // the mixer when this behaviour's source is alive, else null
  void Release();

  std::weak_ptr<Mixer> mixer_;
  SourceId id_;
};

}  // namespace engine
