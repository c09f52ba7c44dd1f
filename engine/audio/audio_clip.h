// AudioClip: one sound as the mixer plays it — 16-bit samples, mono or stereo, at the clip's
// own sample rate. A clip is made once (by the resource store or in code) and never changes.
//
// Does: hold either the decoded samples (WAV files, short Ogg Vorbis files, clips made in
// code) or, for Ogg Vorbis files longer than StreamSeconds, the encoded bytes, decoded piece
// by piece while the clip plays; tell channels, rate, length; open readers that hand out the
// samples in order from the start or from any frame.
// Does not: play, resample or mix; know about sources or devices. Decoding faults are raised
// as FormatError when the clip is made (the resource store turns them into its "RES:" line).
#pragma once

#include <cstdint>   // sample and frame counts
#include <memory>    // shared clips, readers
#include <string>    // names
#include <string_view>  // encoded bytes
#include <vector>    // decoded samples

#include "engine/core/object.h"  // assets are Objects

namespace engine {

// Hands out a clip's frames in order; one reader per playing voice.
class ClipReader {
public:
  virtual ~ClipReader() = default;
  // Copies up to `frames` frames (interleaved channels) into out; fewer only at the end.
  virtual std::int64_t Read(std::int16_t* out, std::int64_t frames) = 0;
  // Back to the first frame.
  virtual void Rewind() = 0;
  // On to frame `frame` (0 .. the clip's frames; past the end: the end), exactly: the next
  // Read starts with the very frame a read from the start would give there.
  virtual void Seek(std::int64_t frame) = 0;
};

class AudioClip : public Object {
public:
  // Encoded clips at least this long are kept encoded and decoded as they play.
  static constexpr double StreamSeconds = 8.0;
  // The sample rates a clip plays at, in Hz.
  static constexpr int LowestRate = 8000;
  static constexpr int HighestRate = 192000;

  // Decoded samples, interleaved; channels 1 or 2, rate LowestRate..HighestRate (else ArgumentError).
  static std::shared_ptr<AudioClip> FromSamples(std::string name, int channels, int sampleRate,
                                                std::vector<std::int16_t> samples);
  // A RIFF WAVE file: PCM 8/16/24/32-bit, 32-bit float, plain or extensible header.
  static std::shared_ptr<AudioClip> FromWav(std::string name, std::string_view bytes);
  // An Ogg Vorbis file.
  static std::shared_ptr<AudioClip> FromOgg(std::string name, std::string_view bytes);

  const std::string& Name() const { return name_; }
  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  std::int64_t Frames() const { return frames_; }
  double Length() const { return sampleRate_ > 0 ? double(frames_) / sampleRate_ : 0.0; }
  // True when the clip is kept encoded (long Ogg Vorbis files).
  bool Encoded() const { return encoded_ != nullptr; }
  // The decoded samples (empty for an encoded clip).
  const std::vector<std::int16_t>& Samples() const { return samples_; }

  std::unique_ptr<ClipReader> OpenReader() const;

  // Use the factories above; public for make_shared.
  AudioClip() = default;

private:
  std::string name_;
  int channels_ = 1;
  int sampleRate_ = 44100;
  std::int64_t frames_ = 0;
  std::vector<std::int16_t> samples_;
  std::shared_ptr<const std::string> encoded_;  // Ogg Vorbis bytes of a long clip
};

}  // namespace engine
