/*
 * Simulates playback by moving playheads through time instead of producing sound. Play and
 * PlayOneShot fill a source's state, Step advances it and removes what has finished, and the
 * queries read it back. While mainPlaying is set, main.clip is not null, which Step and Seek rely
 * on. Calls with a dead handle find no slot and change nothing.
 */
#include "engine/audio/headless_mixer.h"

#include <algorithm>  // remove_if
#include <cmath>      // fmod

#include "engine/audio/audio_clip.h"  // clip lengths

namespace engine {
namespace {
// Keeping empty clips out also means Step never wraps a loop by a zero length.
bool Audible(const std::shared_ptr<const AudioClip>& clip) { return clip && clip->Frames() > 0; }
}  // namespace

SourceId HeadlessMixer::CreateSource() { return sources_.Add(Source{}); }
void HeadlessMixer::DestroySource(SourceId source) { sources_.Remove(source); }
bool HeadlessMixer::IsAlive(SourceId source) const { return sources_.Get(source) != nullptr; }

void HeadlessMixer::Play(SourceId source, std::shared_ptr<const AudioClip> clip, bool loop, float volume) {
  Source* s = sources_.Get(source);
  if (!s) return;
  s->loop = loop;
  s->volume = volume;
  s->paused = false;
  // Must be settled before the next line moves clip away. An inaudible clip still replaces the old
  // main sound with silence, while one-shots carry on.
  s->mainPlaying = Audible(clip);
  s->main = Sound{s->mainPlaying ? std::move(clip) : nullptr, 0.0, 1.0f};
}

void HeadlessMixer::PlayOneShot(SourceId source, std::shared_ptr<const AudioClip> clip, float volumeScale) {
  Source* s = sources_.Get(source);
  if (!s || !Audible(clip)) return;
  s->oneShots.push_back(Sound{std::move(clip), 0.0, volumeScale});
}

void HeadlessMixer::Stop(SourceId source) {
  Source* s = sources_.Get(source);
  if (!s) return;
  s->mainPlaying = false;
  s->paused = false;
  s->main = Sound{};
  s->oneShots.clear();
}

void HeadlessMixer::Seek(SourceId source, double seconds) {
  Source* s = sources_.Get(source);
  if (!s || !s->mainPlaying) return;
  const AudioClip& clip = *s->main.clip;
  // Goes through a whole frame so the position matches a real one: at 44100 Hz, 1.00001 s is frame
  // 44100.441, which rounds to 44100 and gives 1.0 s. A seek to the end leaves the position at the
  // clip's length, and the next unpaused Step ends or wraps it.
  s->main.position = double(SeekFrame(seconds, clip.SampleRate(), clip.Frames())) / clip.SampleRate();
}

void HeadlessMixer::Pause(SourceId source) {
  // An idle source is not marked paused; otherwise a one-shot started later would wait for a
  // Resume.
  if (Source* s = sources_.Get(source)) s->paused = s->mainPlaying || !s->oneShots.empty();
}

void HeadlessMixer::Resume(SourceId source) {
  if (Source* s = sources_.Get(source)) s->paused = false;
}

bool HeadlessMixer::IsPaused(SourceId source) const {
  const Source* s = sources_.Get(source);
  return s && s->paused;
}

void HeadlessMixer::SetVolume(SourceId source, float volume) {
  if (Source* s = sources_.Get(source)) s->volume = volume;
}

bool HeadlessMixer::IsPlaying(SourceId source) const {
  const Source* s = sources_.Get(source);
  return s && (s->mainPlaying || !s->oneShots.empty());
}

double HeadlessMixer::HeardPosition(SourceId source) const {
  const Source* s = sources_.Get(source);
  return (s && s->mainPlaying) ? s->main.position : 0.0;
}

void HeadlessMixer::Step(float dt) {
  // A negative or NaN dt counts as zero, so playheads never run backwards.
  const double step = dt > 0 ? dt : 0.0;
  sources_.ForEach([step](Source& s) {
    if (s.paused) return;
    if (s.mainPlaying) {
      const double length = s.main.clip->Length();
      s.main.position += step;
      if (s.main.position >= length) {
        if (s.loop) {
          // Keeps the overshoot so the loop holds time: a 2.0 s clip at 1.9 s stepped by 0.25 s
          // reaches 2.15 and goes on from 0.15. A step longer than the clip wraps as well.
          s.main.position = std::fmod(s.main.position, length);
        } else {
          s.mainPlaying = false;
          s.main = Sound{};
        }
      }
    }
    // One-shots advance even when the main sound has just ended, and those reaching their length
    // leave in the same step.
    for (Sound& o : s.oneShots) o.position += step;
    s.oneShots.erase(std::remove_if(s.oneShots.begin(), s.oneShots.end(),
                                    [](const Sound& o) { return o.position >= o.clip->Length(); }),
                     s.oneShots.end());
  });
}

MixerFacts HeadlessMixer::Facts() const {
  MixerFacts f;
  f.device = "headless";
  f.outputRate = 44100;
  f.periodSeconds = 1024.0 / 44100.0;
  return f;
}

std::shared_ptr<const AudioClip> HeadlessMixer::MainClip(SourceId source) const {
  const Source* s = sources_.Get(source);
  return s ? s->main.clip : nullptr;
}

int HeadlessMixer::OneShotCount(SourceId source) const {
  const Source* s = sources_.Get(source);
  return s ? int(s->oneShots.size()) : 0;
}

float HeadlessMixer::Volume(SourceId source) const {
  const Source* s = sources_.Get(source);
  return s ? s->volume : 0.0f;
}

}  // namespace engine
