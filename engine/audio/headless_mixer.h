// HeadlessMixer: the sound backend without a device — the twin of OpenAlMixer, used in tests,
// on servers and wherever no sound device opens.
//
// Does: keep every source's main sound and one-shots with their clips, loop flags and volumes,
// and advance their playheads by the frame time given to Step (not while paused), so a sound
// stops when its clip has been played through and a looping one wraps; report the playhead as the heard position
// (no device, so no latency); a seek puts the playhead on the frame it lands on. Facts name the device "headless" with a 1024-frame period at
// 44100 Hz, the defaults of the real backend.
// Does not: decode, mix or write samples.
#pragma once

#include <memory>  // clips
#include <vector>  // one-shots

#include "engine/audio/mixer.h"       // the contract
#include "engine/audio/slot_table.h"  // sources by handle

namespace engine {

class HeadlessMixer : public Mixer {
public:
  SourceId CreateSource() override;
  void DestroySource(SourceId source) override;
  bool IsAlive(SourceId source) const override;
  void Play(SourceId source, std::shared_ptr<const AudioClip> clip, bool loop, float volume) override;
  void PlayOneShot(SourceId source, std::shared_ptr<const AudioClip> clip, float volumeScale) override;
  void Stop(SourceId source) override;
  void Seek(SourceId source, double seconds) override;
  void Pause(SourceId source) override;
  void Resume(SourceId source) override;
  bool IsPaused(SourceId source) const override;
  void SetVolume(SourceId source, float volume) override;
  bool IsPlaying(SourceId source) const override;
  double HeardPosition(SourceId source) const override;
  void Step(float dt) override;
  MixerFacts Facts() const override;

  // For tests: the clip of the main sound (null when none plays) and how many one-shots play.
  std::shared_ptr<const AudioClip> MainClip(SourceId source) const;
  int OneShotCount(SourceId source) const;
  float Volume(SourceId source) const;

private:
  struct Sound {
    std::shared_ptr<const AudioClip> clip;
    double position = 0;  // seconds played
    float volume = 1;     // the one-shot's own scale; the main sound uses the source's
  };
  struct Source {
    Sound main;
    bool mainPlaying = false;
    bool loop = false;
    bool paused = false;
    float volume = 1;
    std::vector<Sound> oneShots;
  };
  SlotTable<Source> sources_;
};

}  // namespace engine
