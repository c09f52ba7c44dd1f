#include "engine/audio/openal/openal_mixer.h"

#include <algorithm>  // remove_if
#include <cmath>      // fmod

#include <AL/al.h>     // sources, buffers
#include <AL/alc.h>    // device, context
#ifndef __EMSCRIPTEN__
#include <AL/alext.h>  // AL_SOFT_source_latency, ALC_SOFT_device_clock, ALC_SOFT_output_limiter (OpenAL Soft's; the browser's OpenAL has none)
#else
#include <emscripten/emscripten.h>  // EM_JS: the limiter in the page's audio graph
#endif

#include "engine/audio/audio_clip.h"  // samples and readers
#include "engine/core/log.h"          // fault lines

namespace engine {

struct OpenAlMixer::Device {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
#ifndef __EMSCRIPTEN__
  LPALGETSOURCEDVSOFT getSourcedv = nullptr;        // AL_SOFT_source_latency
  LPALCGETINTEGER64VSOFT getInteger64v = nullptr;   // ALC_SOFT_device_clock
#endif
  std::string name;
  int rate = 44100;
  int refresh = 43;

  ~Device() {
    if (context) {
      if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);  // the wave driver finishes its file here
  }
};

struct OpenAlMixer::Stream {
  std::unique_ptr<ClipReader> reader;
  std::vector<unsigned> buffers;          // every buffer this stream owns
  std::deque<std::pair<unsigned, std::int64_t>> queued;  // buffer and its frames, in play order
  std::vector<unsigned> idle;             // owned, not queued
  std::int64_t framesDone = 0;            // frames of the buffers already played and taken back
  bool ended = false;                     // the reader has no more frames (never when looping)
};

namespace {

constexpr const char* Tag = "AUDIO: ";

#ifdef __EMSCRIPTEN__
// The browser's OpenAL sums every source into one gain node wired straight to the output,
// which cuts off whatever goes past full scale. This puts a limiter between them: a
// compressor with a hard knee at -6 dB, a ratio of 20 and a fast attack, the usual guard
// against clipping in a page's audio graph. 1 when it is in place.
EM_JS(int, beatskate_limit_output, (), {
  var c = typeof AL !== 'undefined' ? AL.currentCtx : null;
  if (!c || !c.audioCtx || !c.gain || !c.audioCtx.createDynamicsCompressor) return 0;
  var limiter = c.audioCtx.createDynamicsCompressor();
  limiter.threshold.value = -6;
  limiter.knee.value = 0;
  limiter.ratio.value = 20;
  limiter.attack.value = 0.001;
  limiter.release.value = 0.1;
  c.gain.disconnect();
  c.gain.connect(limiter);
  limiter.connect(c.audioCtx.destination);
  c.beatskateLimiter = limiter;
  return 1;
});
#endif

ALenum FormatOf(const AudioClip& clip) { return clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

ALint State(unsigned al) {
  ALint state = AL_STOPPED;
  alGetSourcei(al, AL_SOURCE_STATE, &state);
  return state;
}

}  // namespace

std::unique_ptr<OpenAlMixer> OpenAlMixer::Open(std::string* reason, const char* deviceName) {
  auto d = std::make_unique<Device>();
  d->device = alcOpenDevice(deviceName);
  if (!d->device) {
    if (reason) *reason = "no sound device opens";
    return nullptr;
  }
  // The summed output goes through a soft limiter, so that hit sounds landing on a loud part
  // of the song are brought back under full scale instead of being clipped. OpenAL Soft has
  // one; whether it is on unless asked for depends on its version and the output format.
  ALCint attributes[] = {0, 0, 0};
#ifndef __EMSCRIPTEN__
  if (alcIsExtensionPresent(d->device, "ALC_SOFT_output_limiter")) {
    attributes[0] = ALC_OUTPUT_LIMITER_SOFT;
    attributes[1] = ALC_TRUE;
  }
#endif
  d->context = alcCreateContext(d->device, attributes);
  if (!d->context || alcMakeContextCurrent(d->context) != ALC_TRUE) {
    if (reason) *reason = "the sound device gives no context";
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  if (!beatskate_limit_output()) Log::Error(std::string(Tag) + "no limiter in the page's audio graph: loud mixes may clip");
#endif
  if (const ALCchar* n = alcGetString(d->device, ALC_DEVICE_SPECIFIER)) d->name = n;
  ALCint value = 0;
  alcGetIntegerv(d->device, ALC_FREQUENCY, 1, &value);
  if (value > 0) d->rate = value;
  value = 0;
  alcGetIntegerv(d->device, ALC_REFRESH, 1, &value);
  if (value > 0) d->refresh = value;
#ifndef __EMSCRIPTEN__
  if (alIsExtensionPresent("AL_SOFT_source_latency"))
    d->getSourcedv = reinterpret_cast<LPALGETSOURCEDVSOFT>(alGetProcAddress("alGetSourcedvSOFT"));
  if (alcIsExtensionPresent(d->device, "ALC_SOFT_device_clock"))
    d->getInteger64v = reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(d->device, "alcGetInteger64vSOFT"));
#endif
  alGetError();
  return std::unique_ptr<OpenAlMixer>(new OpenAlMixer(std::move(d)));
}

OpenAlMixer::OpenAlMixer(std::unique_ptr<Device> device)
    : device_(std::move(device)), streamSeconds_(AudioClip::StreamSeconds) {}

OpenAlMixer::~OpenAlMixer() {
  sources_.ForEach([this](Source& s) {
    Halt(s.main);
    alDeleteSources(1, &s.main.al);
    for (Voice& o : s.oneShots) {
      Halt(o);
      alDeleteSources(1, &o.al);
    }
  });
  for (unsigned al : spare_) alDeleteSources(1, &al);
  for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.buffer);
}

void OpenAlMixer::Fault(const std::string& what) {
  // One line for the first fault; a device that keeps failing would fill the log otherwise.
  if (faulted_) return;
  faulted_ = true;
  Log::Error(Tag + what + " (OpenAL error " + std::to_string(alGetError()) + "); later faults are not logged");
}

SourceId OpenAlMixer::CreateSource() {
  Source s;
  s.main.al = TakeSpareSource();
  if (!s.main.al) return SourceId{};
  return sources_.Add(std::move(s));
}

void OpenAlMixer::DestroySource(SourceId source) {
  Source* s = sources_.Get(source);
  if (!s) return;
  Halt(s->main);
  spare_.push_back(s->main.al);
  for (Voice& o : s->oneShots) {
    Halt(o);
    spare_.push_back(o.al);
  }
  sources_.Remove(source);
}

bool OpenAlMixer::IsAlive(SourceId source) const { return sources_.Get(source) != nullptr; }

unsigned OpenAlMixer::TakeSpareSource() {
  if (!spare_.empty()) {
    unsigned al = spare_.back();
    spare_.pop_back();
    return al;
  }
  alGetError();
  ALuint al = 0;
  alGenSources(1, &al);
  if (alGetError() != AL_NO_ERROR) {
    Fault("no more OpenAL sources");
    return 0;
  }
  alSourcei(al, AL_SOURCE_RELATIVE, AL_TRUE);  // at the listener: no panning, no distance
  alSource3f(al, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcef(al, AL_ROLLOFF_FACTOR, 0.0f);
  return al;
}

unsigned OpenAlMixer::BufferOf(const std::shared_ptr<const AudioClip>& clip) {
  auto it = buffers_.find(clip.get());
  if (it != buffers_.end()) {
    if (it->second.clip.lock() == clip) return it->second.buffer;
    alDeleteBuffers(1, &it->second.buffer);  // a freed clip's buffer; its address was reused
    buffers_.erase(it);
  }
  alGetError();
  ALuint b = 0;
  alGenBuffers(1, &b);
  alBufferData(b, FormatOf(*clip), clip->Samples().data(), ALsizei(clip->Samples().size() * sizeof(std::int16_t)),
               clip->SampleRate());
  if (alGetError() != AL_NO_ERROR) {
    Fault("clip \"" + clip->Name() + "\" could not be handed to the device");
    alDeleteBuffers(1, &b);
    return 0;
  }
  buffers_.emplace(clip.get(), ClipBuffer{clip, b});
  return b;
}

void OpenAlMixer::DropExpiredBuffers() {
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.buffer);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

void OpenAlMixer::Halt(Voice& voice) {
  alSourceStop(voice.al);
  alSourcei(voice.al, AL_BUFFER, 0);  // also takes back every queued buffer
  if (voice.stream) alDeleteBuffers(ALsizei(voice.stream->buffers.size()), voice.stream->buffers.data());
  voice.stream.reset();
  voice.clip.reset();
  voice.active = false;
}

void OpenAlMixer::FillStream(Voice& voice, unsigned buffer) {
  Stream& st = *voice.stream;
  const AudioClip& clip = *voice.clip;
  const auto frames = std::int64_t(StreamBufferSeconds * clip.SampleRate());
  scratch_.resize(std::size_t(frames * clip.Channels()));
  std::int64_t got = 0;
  bool rewound = false;  // a read right after a rewind that gives nothing: the clip is empty
  while (got < frames && !st.ended) {
    const std::int64_t n = st.reader->Read(scratch_.data() + got * clip.Channels(), frames - got);
    got += n;
    if (n > 0) rewound = false;
    if (got < frames) {
      if (voice.loop && !rewound) {
        st.reader->Rewind();
        rewound = true;
      } else {
        st.ended = true;
      }
    }
  }
  if (got == 0) {
    st.idle.push_back(buffer);
    return;
  }
  alBufferData(buffer, FormatOf(clip), scratch_.data(), ALsizei(got * clip.Channels() * sizeof(std::int16_t)),
               clip.SampleRate());
  alSourceQueueBuffers(voice.al, 1, &buffer);
  st.queued.emplace_back(buffer, got);
}

bool OpenAlMixer::Start(Voice& voice, std::shared_ptr<const AudioClip> clip, bool loop, float gain) {
  Halt(voice);
  if (!clip || clip->Frames() == 0) return false;
  voice.clip = std::move(clip);
  voice.loop = loop;
  alSourcef(voice.al, AL_GAIN, gain);
  if (voice.clip->Length() >= streamSeconds_) {
    voice.stream = std::make_unique<Stream>();
    Stream& st = *voice.stream;
    st.reader = voice.clip->OpenReader();
    st.buffers.resize(StreamBuffers);
    alGenBuffers(StreamBuffers, st.buffers.data());
    alSourcei(voice.al, AL_LOOPING, AL_FALSE);  // the stream loops by rewinding its reader
    for (unsigned b : st.buffers) FillStream(voice, b);
  } else {
    const unsigned b = BufferOf(voice.clip);
    if (!b) {
      voice.clip.reset();
      return false;
    }
    alSourcei(voice.al, AL_BUFFER, ALint(b));
    alSourcei(voice.al, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }
  alSourcePlay(voice.al);
  voice.active = true;
  return true;
}

void OpenAlMixer::Play(SourceId source, std::shared_ptr<const AudioClip> clip, bool loop, float volume) {
  Source* s = sources_.Get(source);
  if (!s) return;
  s->volume = volume;
  Start(s->main, std::move(clip), loop, volume);
  if (!s->paused) return;
  s->paused = false;  // the main sound is replaced; the held one-shots go on
  for (Voice& o : s->oneShots)
    if (State(o.al) == AL_PAUSED) alSourcePlay(o.al);
}

void OpenAlMixer::PlayOneShot(SourceId source, std::shared_ptr<const AudioClip> clip, float volumeScale) {
  Source* s = sources_.Get(source);
  if (!s || !clip || clip->Frames() == 0) return;
  Voice v;
  v.al = TakeSpareSource();
  if (!v.al) return;
  v.scale = volumeScale;
  if (!Start(v, std::move(clip), false, s->volume * volumeScale)) {
    spare_.push_back(v.al);
    return;
  }
  if (s->paused) alSourcePause(v.al);  // it waits with the rest of the source
  s->oneShots.push_back(std::move(v));
}

void OpenAlMixer::Stop(SourceId source) {
  Source* s = sources_.Get(source);
  if (!s) return;
  Halt(s->main);
  for (Voice& o : s->oneShots) {
    Halt(o);
    spare_.push_back(o.al);
  }
  s->oneShots.clear();
  s->paused = false;
}

void OpenAlMixer::Seek(SourceId source, double seconds) {
  Source* s = sources_.Get(source);
  if (!s || !VoicePlaying(s->main)) return;
  Voice& v = s->main;
  const std::int64_t frame = SeekFrame(seconds, v.clip->SampleRate(), v.clip->Frames());
  if (v.stream) {
    Stream& st = *v.stream;
    alSourceStop(v.al);
    alSourcei(v.al, AL_BUFFER, 0);  // takes back every queued buffer
    st.queued.clear();
    st.idle = st.buffers;
    st.ended = false;
    st.reader->Seek(frame);
    st.framesDone = frame;  // counted as played: the heard position goes on from the frame
    std::vector<unsigned> refill;
    refill.swap(st.idle);
    for (unsigned b : refill) FillStream(v, b);
    if (!s->paused && !st.queued.empty()) alSourcePlay(v.al);
  } else {
    alSourcei(v.al, AL_SAMPLE_OFFSET, ALint(frame));
  }
  if (s->paused) s->pausedHeard = double(frame) / v.clip->SampleRate();
}

void OpenAlMixer::Pause(SourceId source) {
  Source* s = sources_.Get(source);
  if (!s || s->paused) return;
  const bool any = VoicePlaying(s->main) ||
                   std::any_of(s->oneShots.begin(), s->oneShots.end(), [this](const Voice& o) { return VoicePlaying(o); });
  if (!any) return;
  s->pausedHeard = LiveHeardPosition(*s);
  s->paused = true;
  if (s->main.active) alSourcePause(s->main.al);
  for (Voice& o : s->oneShots) alSourcePause(o.al);
}

void OpenAlMixer::Resume(SourceId source) {
  Source* s = sources_.Get(source);
  if (!s || !s->paused) return;
  s->paused = false;
  // A paused voice plays on; a starved stream is started again by the next Step.
  if (s->main.active && State(s->main.al) == AL_PAUSED) alSourcePlay(s->main.al);
  for (Voice& o : s->oneShots)
    if (State(o.al) == AL_PAUSED) alSourcePlay(o.al);
}

bool OpenAlMixer::IsPaused(SourceId source) const {
  const Source* s = sources_.Get(source);
  return s && s->paused;
}

void OpenAlMixer::SetVolume(SourceId source, float volume) {
  Source* s = sources_.Get(source);
  if (!s) return;
  s->volume = volume;
  alSourcef(s->main.al, AL_GAIN, volume);
  for (Voice& o : s->oneShots) alSourcef(o.al, AL_GAIN, volume * o.scale);
}

bool OpenAlMixer::VoicePlaying(const Voice& voice) const {
  if (!voice.active) return false;
  if (voice.stream) {
    // A starved stream (stopped with frames still to come) is still playing: Step restarts it.
    return !(voice.stream->ended && State(voice.al) == AL_STOPPED);
  }
  return State(voice.al) != AL_STOPPED;
}

bool OpenAlMixer::IsPlaying(SourceId source) const {
  const Source* s = sources_.Get(source);
  if (!s) return false;
  if (VoicePlaying(s->main)) return true;
  for (const Voice& o : s->oneShots)
    if (VoicePlaying(o)) return true;
  return false;
}

// A starved stream: the device stopped it with every queued buffer played, and Step has not
// yet refilled it. Its play point is the end of the queue, not the source's reset offset.
bool OpenAlMixer::Starved(const Voice& voice) {
  return voice.stream && !voice.stream->ended && State(voice.al) == AL_STOPPED;
}

std::int64_t OpenAlMixer::QueuedFrames(const Voice& voice) {
  std::int64_t frames = 0;
  for (const auto& q : voice.stream->queued) frames += q.second;
  return frames;
}

double OpenAlMixer::HeardPosition(SourceId source) const {
  const Source* s = sources_.Get(source);
  if (!s || !VoicePlaying(s->main)) return 0.0;
  return s->paused ? s->pausedHeard : LiveHeardPosition(*s);
}

double OpenAlMixer::LiveHeardPosition(const Source& s) const {
  if (!VoicePlaying(s.main)) return 0.0;
  const Voice& v = s.main;
  const double rate = v.clip->SampleRate();
  double offset = 0;
  double latency = 3.0 / device_->refresh;  // without the extension: OpenAL Soft's three periods
  if (Starved(v)) {
    offset = double(QueuedFrames(v)) / rate;
    latency = 0;  // nothing is on its way to the listener
#ifndef __EMSCRIPTEN__
  } else if (device_->getSourcedv) {
    ALdouble values[2] = {0, 0};
    device_->getSourcedv(v.al, AL_SEC_OFFSET_LATENCY_SOFT, values);
    offset = values[0];
    latency = ReportedLatency().value_or(values[1]);
#endif
  } else {
    ALfloat seconds = 0;
    alGetSourcef(v.al, AL_SEC_OFFSET, &seconds);
    offset = seconds;
    latency = ReportedLatency().value_or(latency);
  }
  const double length = v.clip->Length();
  double at = offset - latency;
  if (v.stream) at += double(v.stream->framesDone) / rate;
  if (v.loop) return std::fmod(std::fmod(at, length) + length, length);
  return std::min(at, length);  // negative until the start has reached the listener
}

std::optional<double> OpenAlMixer::ReportedLatency() const {
  if (!reportedLatency_) return std::nullopt;
  const double seconds = reportedLatency_();
  if (seconds < 0) return std::nullopt;
  return seconds;
}

double OpenAlMixer::QueuedSeconds(SourceId source) const {
  const Source* s = sources_.Get(source);
  if (!s || !s->main.stream || State(s->main.al) == AL_STOPPED) return 0.0;
  ALint sampleOffset = 0;
  alGetSourcei(s->main.al, AL_SAMPLE_OFFSET, &sampleOffset);
  return double(QueuedFrames(s->main) - sampleOffset) / s->main.clip->SampleRate();
}

std::int64_t OpenAlMixer::MixedFramesOfNewest(SourceId source) const {
  const Source* s = sources_.Get(source);
  if (!s) return 0;
  const Voice& v = s->oneShots.empty() ? s->main : s->oneShots.back();
  if (!v.active) return 0;
  if (Starved(v)) return v.stream->framesDone + QueuedFrames(v);
  ALint offset = 0;
  alGetSourcei(v.al, AL_SAMPLE_OFFSET, &offset);
  return v.stream ? v.stream->framesDone + offset : offset;
}

void OpenAlMixer::Feed(Voice& voice, bool paused) {
  Stream& st = *voice.stream;
  ALint processed = 0;
  alGetSourcei(voice.al, AL_BUFFERS_PROCESSED, &processed);
  for (; processed > 0 && !st.queued.empty(); --processed) {
    ALuint b = st.queued.front().first;
    alSourceUnqueueBuffers(voice.al, 1, &b);
    st.framesDone += st.queued.front().second;
    st.queued.pop_front();
    st.idle.push_back(b);
  }
  if (voice.loop && voice.clip->Frames() > 0) st.framesDone %= voice.clip->Frames();
  std::vector<unsigned> refill;
  refill.swap(st.idle);
  for (unsigned b : refill) FillStream(voice, b);
  // A stall longer than the queue starved the source: the device stopped it. Go on, unless
  // the source is paused.
  if (!paused && !st.queued.empty() && State(voice.al) == AL_STOPPED) alSourcePlay(voice.al);
}

void OpenAlMixer::Step(float /*dt*/) {
  sources_.ForEach([this](Source& s) {
    if (s.main.active) {
      if (s.main.stream) Feed(s.main, s.paused);
      if (!VoicePlaying(s.main)) Halt(s.main);
    }
    for (Voice& o : s.oneShots) {
      if (o.stream) Feed(o, s.paused);
      if (!VoicePlaying(o)) {
        Halt(o);
        spare_.push_back(o.al);
        o.al = 0;
      }
    }
    s.oneShots.erase(std::remove_if(s.oneShots.begin(), s.oneShots.end(), [](const Voice& o) { return o.al == 0; }),
                     s.oneShots.end());
  });
  if (++steps_ % 256 == 0) DropExpiredBuffers();
}

MixerFacts OpenAlMixer::Facts() const {
  MixerFacts f;
  f.device = device_->name;
  f.outputRate = device_->rate;
  f.periodSeconds = 1.0 / device_->refresh;
  f.outputLatencySeconds = 3.0 / device_->refresh;
#ifndef __EMSCRIPTEN__
  if (device_->getInteger64v) {
    ALCint64SOFT ns = 0;
    device_->getInteger64v(device_->device, ALC_DEVICE_LATENCY_SOFT, 1, &ns);
    f.outputLatencySeconds = double(ns) * 1e-9;
    f.latencyReported = true;
  }
#endif
  if (const auto reported = ReportedLatency()) {
    f.outputLatencySeconds = *reported;
    f.latencyReported = true;
  }
  return f;
}

}  // namespace engine
