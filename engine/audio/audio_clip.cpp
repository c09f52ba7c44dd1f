/*
 * Builds clips from WAV bytes, Ogg Vorbis bytes or ready samples after one shared format check,
 * and opens readers over them. WAV and short Ogg data go through FromPcm into FromSamples, which
 * stores whole frames, while a long Ogg file keeps its bytes instead. OpenReader chooses the
 * reader by which of the two a clip holds, and a SampleReader keeps its own position, so several
 * can read one clip independently.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>  // clamp, copy_n, min
#include <string>     // messages

#include "engine/audio/ogg_decode.h"  // Ogg Vorbis files
#include "engine/audio/wav_decode.h"  // WAV files
#include "engine/core/errors.h"       // ArgumentError, FormatError

namespace engine {
namespace {

// Reads a decoded clip's own samples.
class SampleReader : public ClipReader {
public:
  explicit SampleReader(std::shared_ptr<const AudioClip> clip) : clip_(std::move(clip)) {}
  std::int64_t Read(std::int16_t* out, std::int64_t frames) override {
    // at_ stays within 0..Frames(), so the remainder is never negative, and at the end n is 0. At
    // frame 900 of a 1000-frame clip, a request for 256 yields 100.
    const std::int64_t n = std::min(frames, clip_->Frames() - at_);
    const auto c = std::size_t(clip_->Channels());
    std::copy_n(clip_->Samples().data() + std::size_t(at_) * c, std::size_t(n) * c, out);
    at_ += n;
    return n;
  }
  void Rewind() override { at_ = 0; }
  void Seek(std::int64_t frame) override { at_ = std::clamp<std::int64_t>(frame, 0, clip_->Frames()); }

private:
  // Shared ownership keeps the samples alive as long as the reader.
  std::shared_ptr<const AudioClip> clip_;
  std::int64_t at_ = 0;
};

void CheckFormat(int channels, int rate, const char* what) {
  if (channels != 1 && channels != 2)
    throw FormatError(std::string(what) + ": " + std::to_string(channels) + " channels; only mono and stereo clips play");
  if (rate < AudioClip::LowestRate || rate > AudioClip::HighestRate)
    throw FormatError(std::string(what) + ": sample rate " + std::to_string(rate) + " is outside " +
                      std::to_string(AudioClip::LowestRate) + ".." + std::to_string(AudioClip::HighestRate));
}

std::shared_ptr<AudioClip> FromPcm(std::string name, Pcm pcm, const char* what) {
  CheckFormat(pcm.channels, pcm.sampleRate, what);
  return AudioClip::FromSamples(std::move(name), pcm.channels, pcm.sampleRate, std::move(pcm.samples));
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int channels, int sampleRate,
                                                  std::vector<std::int16_t> samples) {
  // Callers passing samples get ArgumentError, whereas files fail with FormatError: FromPcm has
  // run the same check before it gets here.
  try {
    CheckFormat(channels, sampleRate, "samples");
  } catch (const FormatError& e) {
    throw ArgumentError(e.what());
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::move(name);
  clip->channels_ = channels;
  clip->sampleRate_ = sampleRate;
  // The check above rules out a zero divisor. Seven stereo samples give 3 frames, and the resize
  // then drops the odd seventh.
  clip->frames_ = std::int64_t(samples.size() / std::size_t(channels));
  samples.resize(std::size_t(clip->frames_) * std::size_t(channels));  // whole frames only
  clip->samples_ = std::move(samples);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::string_view bytes) {
  return FromPcm(std::move(name), DecodeWav(bytes), "WAV");
}

std::shared_ptr<AudioClip> AudioClip::FromOgg(std::string name, std::string_view bytes) {
  const OggFacts facts = InspectOgg(bytes);
  CheckFormat(facts.channels, facts.sampleRate, "Ogg Vorbis");
  // At 44100 Hz the limit is 352800 frames: one fewer is decoded whole, exactly that many stays
  // encoded.
  if (double(facts.frames) < StreamSeconds * facts.sampleRate) return FromPcm(std::move(name), DecodeOgg(bytes), "Ogg Vorbis");
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::move(name);
  clip->channels_ = facts.channels;
  clip->sampleRate_ = facts.sampleRate;
  clip->frames_ = facts.frames;
  // Copies the bytes, because the view need not outlive this call.
  clip->encoded_ = std::make_shared<const std::string>(bytes);
  return clip;
}

std::unique_ptr<ClipReader> AudioClip::OpenReader() const {
  if (encoded_) return OpenOggReader(encoded_);
  return std::make_unique<SampleReader>(std::static_pointer_cast<const AudioClip>(shared_from_this()));
}

}  // namespace engine
