// DriftingMixer: the headless twin with a song clock of its own, for tests of following the
// song as heard. A main sound is first heard `late` seconds after it is started (its heard
// position is negative until then), runs `drift` faster (or slower) than the frame clock and
// stands still for `stall` seconds once it has played `stallAt` seconds, as a starved device
// would, and leaps `leap` seconds ahead once it has played `leapAt` seconds, as a device that
// played on while the game's main loop stood still; it plays until its heard position reaches
// the clip's end, and holds while paused. A seek moves it to the new place, which is heard
// `late` seconds later again, as a device's queue plays out first.
#pragma once

#include <algorithm>  // min
#include <cstdint>    // handle fields
#include <map>        // songs by source
#include <memory>     // clips
#include <utility>    // handle keys

#include "engine/audio/audio_clip.h"      // clip lengths
#include "engine/audio/headless_mixer.h"  // the twin

namespace testing_support {

class DriftingMixer : public engine::HeadlessMixer {
public:
  double late = 0, drift = 0, stallAt = 0, stall = 0, leapAt = 0, leap = 0;

  void Play(engine::SourceId source, std::shared_ptr<const engine::AudioClip> clip, bool loop, float volume) override {
    songs_.erase(Key(source));
    if (clip && clip->Length() > 0) songs_[Key(source)] = Song{clip->Length(), 0, 0};
    engine::HeadlessMixer::Play(source, std::move(clip), loop, volume);
  }
  void Stop(engine::SourceId source) override {
    songs_.erase(Key(source));
    engine::HeadlessMixer::Stop(source);
  }
  void Seek(engine::SourceId source, double seconds) override {
    auto it = songs_.find(Key(source));
    if (it != songs_.end()) it->second = Song{it->second.length, 0, seconds};
    engine::HeadlessMixer::Seek(source, seconds);
  }
  void Step(float dt) override {
    engine::HeadlessMixer::Step(dt);
    for (auto& [key, song] : songs_)
      if (!IsPaused(engine::SourceId{key.first, key.second})) song.elapsed += dt;
  }
  double HeardPosition(engine::SourceId source) const override {
    const Song* song = Find(source);
    if (!song) return 0;
    const double heard = Heard(*song);
    return heard < song->length ? heard : 0;
  }
  bool IsPlaying(engine::SourceId source) const override {
    const Song* song = Find(source);
    return engine::HeadlessMixer::IsPlaying(source) || (song && Heard(*song) < song->length);
  }

private:
  struct Song {
    double length;
    double elapsed;
    double from;  // where it was started or sought to
  };
  using SongKey = std::pair<std::uint32_t, std::uint32_t>;
  static SongKey Key(engine::SourceId s) { return {s.slot, s.generation}; }
  const Song* Find(engine::SourceId source) const {
    auto it = songs_.find(Key(source));
    return it == songs_.end() ? nullptr : &it->second;
  }
  double Heard(const Song& s) const {
    double heard = s.from + s.elapsed * (1 + drift) - late;
    if (stall > 0 && s.elapsed > stallAt) heard -= std::min(s.elapsed - stallAt, stall);
    if (leap > 0 && s.elapsed > leapAt) heard += leap;
    return heard;
  }
  std::map<SongKey, Song> songs_;
};

}  // namespace testing_support
