// Mixer: the contract between the scene's audio sources and a sound backend. The mixer knows
// sources by handle and clips by pointer, never nodes; audio sources push their state to it.
//
// A source plays one main sound (Play: from the start, looping or not) and any number of
// one-shots on top (PlayOneShot: once, with a volume scale, leaving the main sound alone).
// Stop silences both. IsPlaying is true while the main sound or a one-shot still has samples
// to be heard; a source whose long clip is streamed stays playing through a main-loop stall.
// HeardPosition is the main sound's position in seconds as it reaches the listener: the
// playback offset less the output latency the device reports (a fixed estimate where it
// reports none), so negative right after Play while its start is still on the way (a
// looping sound wraps instead); 0 when the main sound is not playing.
// Seek moves the main sound to another place of its clip while it plays (or is paused): to the
// frame nearest the given seconds (SeekFrame), exactly that frame, as if it had played there
// from its start; its heard position is then that frame's time, less the output latency on a
// device (the new place is on its way to the listener as a start is). The one-shots go on.
// Pause holds everything a source plays where it is (an application sent to the background);
// Resume goes on from there. A paused source still counts as playing, its heard position
// stays where it was paused, and a one-shot started on it waits with it; Play and Stop end the
// pause.
//
// Backends: OpenAlMixer (openal/openal_mixer.h) and its headless twin HeadlessMixer, which
// keeps the same state and advances it by frame time. OpenMixer (open_mixer.h) picks one.
// Handles of destroyed sources are refused quietly (every call on them does nothing).
#pragma once

#include <cmath>    // the seek's nearest frame
#include <cstdint>  // handle fields
#include <memory>   // shared clips
#include <string>   // device names

namespace engine {

class AudioClip;

// A source in a mixer: a slot and the generation it was made in.
struct SourceId {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;  // 0: no source
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(const SourceId&, const SourceId&) = default;
};

// What a mixer says about its output.
struct MixerFacts {
  std::string device;              // "headless" for the twin
  int outputRate = 44100;          // frames per second the device mixes
  double periodSeconds = 0;        // one mixing period (an update of the device)
  double outputLatencySeconds = 0; // reported by the device, or the fixed estimate
  bool latencyReported = false;    // true when the device reported it
};

// The frame a seek to `seconds` lands on in a clip of `frames` frames at `rate` Hz: the nearest
// one, held to 0..frames. A seek is exact to this frame, so within half a frame of `seconds`.
inline std::int64_t SeekFrame(double seconds, int rate, std::int64_t frames) {
  if (!(seconds > 0) || rate <= 0) return 0;
  const double frame = std::round(seconds * rate);
  return frame >= double(frames) ? frames : std::int64_t(frame);
}

class Mixer {
public:
  virtual ~Mixer() = default;

  virtual SourceId CreateSource() = 0;
  // Stops what the source plays and frees it; its handle goes dead.
  virtual void DestroySource(SourceId source) = 0;
  virtual bool IsAlive(SourceId source) const = 0;

  // Plays clip from its start as the main sound; a null or empty clip plays nothing.
  virtual void Play(SourceId source, std::shared_ptr<const AudioClip> clip, bool loop, float volume) = 0;
  // Plays clip once on top of the main sound at volume * volumeScale.
  virtual void PlayOneShot(SourceId source, std::shared_ptr<const AudioClip> clip, float volumeScale) = 0;
  virtual void Stop(SourceId source) = 0;
  // Moves the playing main sound to `seconds` into its clip (nothing when none plays).
  virtual void Seek(SourceId source, double seconds) = 0;
  virtual void Pause(SourceId source) = 0;
  virtual void Resume(SourceId source) = 0;
  virtual bool IsPaused(SourceId source) const = 0;
  // The source's volume (0..1), applied to its main sound and, scaled, to its one-shots.
  virtual void SetVolume(SourceId source, float volume) = 0;

  virtual bool IsPlaying(SourceId source) const = 0;
  virtual double HeardPosition(SourceId source) const = 0;

  // Once a frame, last: advances (twin) or feeds (device) every playing sound.
  virtual void Step(float dt) = 0;
  virtual MixerFacts Facts() const = 0;
};

}  // namespace engine
