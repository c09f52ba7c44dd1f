// OpenAlMixer: the sound backend on a real device, through OpenAL Soft (libopenal).
//
// Platform: desktop Linux with OpenAL Soft 1.19 or later (PipeWire, PulseAudio, ALSA, or the
// "wave" driver that writes what it mixes to a file); the browser build's built-in OpenAL.
// Limitations: one OpenAlMixer at a time per process (it makes its context current); every call
// on the main thread; sources are not placed in space (each plays at the listener).
// Dependencies: AL/al.h, AL/alc.h, AL/alext.h; clips from engine/audio/audio_clip.h.
//
// Does: play short clips from one shared buffer per clip; stream clips of at least
// AudioClip::StreamSeconds (see SetStreamSeconds) through a queue of StreamBuffers buffers of StreamBufferSeconds each, refilled
// in Step, so about two seconds are queued and a main-loop stall shorter than that neither
// starves the song nor makes it look idle (a longer one pauses it; it goes on at the next Step);
// report the heard position as the play offset less the output latency: the one the platform
// reports where it does (the browser's audio context: SetReportedLatency), else
// AL_SOFT_source_latency's, else three periods; pause a source's voices where they are
// (alSourcePause), keeping a starved stream stopped; keep the summed output under full scale
// with a soft limiter (OpenAL Soft's output limiter, asked for at the context's creation; in
// the browser a compressor put between OpenAL's output gain and the page's speakers).
// A seek of a streamed sound drops its queue, seeks its reader to the frame (exact: see
// ogg_decode.h) and queues from there, counting the frames before it as played; a sound in one
// buffer is moved by AL_SAMPLE_OFFSET. Either way the device plays that very frame next.
// Does not: resample or mix itself (the device does), or fall back to silence: OpenMixer does.
#pragma once

#include <cstdint>        // frame counts
#include <deque>          // queued stream buffers
#include <functional>     // the platform's latency
#include <memory>         // clips, readers
#include <optional>       // the platform's latency
#include <string>         // failure reasons
#include <unordered_map>  // buffers by clip
#include <vector>         // one-shots, spare sources

#include "engine/audio/mixer.h"       // the contract
#include "engine/audio/slot_table.h"  // sources by handle

namespace engine {

class ClipReader;

class OpenAlMixer : public Mixer {
public:
  // Clips of AudioClip::StreamSeconds or longer are streamed.
  static constexpr int StreamBuffers = 8;
  static constexpr double StreamBufferSeconds = 0.25;

  // Opens the named device (the default one when null). Null, with `reason` saying why, when
  // no device or context can be had.
  static std::unique_ptr<OpenAlMixer> Open(std::string* reason, const char* deviceName = nullptr);
  ~OpenAlMixer() override;
  OpenAlMixer(const OpenAlMixer&) = delete;
  OpenAlMixer& operator=(const OpenAlMixer&) = delete;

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

  // Clips at least this long are streamed from now on (AudioClip::StreamSeconds at first);
  // tests lower it to stream short clips.
  void SetStreamSeconds(double seconds) { streamSeconds_ = seconds; }

  // The output latency in seconds as the platform reports it (the browser's AudioContext),
  // used before OpenAL's own figure; a negative answer means it does not know.
  void SetReportedLatency(std::function<double()> seconds) { reportedLatency_ = std::move(seconds); }

  // Seconds queued ahead of the play point on the main sound of a streaming source (0 for
  // others); for tests and measurements.
  double QueuedSeconds(SourceId source) const;
  // Frames the device has mixed of the sound started last on the source (its newest one-shot,
  // else its main sound): 0 until the device's first mix after the call. For measurements.
  std::int64_t MixedFramesOfNewest(SourceId source) const;

  struct Device;  // the OpenAL objects; defined in the .cpp

private:
  struct Stream;
  struct Voice {
    unsigned al = 0;  // the OpenAL source
    std::shared_ptr<const AudioClip> clip;
    std::unique_ptr<Stream> stream;
    bool active = false;
    bool loop = false;
    float scale = 1;
  };
  struct Source {
    Voice main;
    std::vector<Voice> oneShots;
    float volume = 1;
    bool paused = false;
    double pausedHeard = 0;  // the main sound's heard position when it was paused
  };
  struct ClipBuffer {
    std::weak_ptr<const AudioClip> clip;
    unsigned buffer = 0;
  };

  explicit OpenAlMixer(std::unique_ptr<Device> device);
  bool Start(Voice& voice, std::shared_ptr<const AudioClip> clip, bool loop, float gain);
  void Halt(Voice& voice);
  bool VoicePlaying(const Voice& voice) const;
  static bool Starved(const Voice& voice);
  static std::int64_t QueuedFrames(const Voice& voice);
  void Feed(Voice& voice, bool paused);
  double LiveHeardPosition(const Source& source) const;
  void FillStream(Voice& voice, unsigned buffer);
  unsigned BufferOf(const std::shared_ptr<const AudioClip>& clip);
  unsigned TakeSpareSource();
  void DropExpiredBuffers();
  void Fault(const std::string& what);
  // The platform's output latency (SetReportedLatency), when it knows one.
  std::optional<double> ReportedLatency() const;

  std::unique_ptr<Device> device_;
  SlotTable<Source> sources_;
  std::vector<unsigned> spare_;  // OpenAL sources free for one-shots
  std::unordered_map<const AudioClip*, ClipBuffer> buffers_;
  std::vector<std::int16_t> scratch_;
  double streamSeconds_;
  std::function<double()> reportedLatency_;
  int steps_ = 0;
  bool faulted_ = false;
};

}  // namespace engine
