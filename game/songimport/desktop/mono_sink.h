// Where a song decoder puts its samples: one channel (the mean of the file's channels), at the
// file's rate or, above kHighestKeptRate, brought down by a whole factor after a low-pass
// filter, in one buffer the import keeps (the analysis reads it and the encoder is fed from it).
//
// Does: refuse a rate the game does not play, before any sample is decoded; refuse a song that
// lasts longer than the limit, as soon as a frame past it comes (or before decoding, when the
// file tells its length); hold at most the limit's worth of samples, whatever a header claims.
// Does not: read files, or resample by fractions (a rate that a whole factor does not divide is
// kept to the nearest hertz; the level is laid from the same samples, so it stays in time).
#pragma once

#include <cstddef>  // sizes
#include <cstdint>  // frame counts
#include <string>   // the format's name in sentences
#include <vector>   // the samples

namespace songimport {

class MonoSink {
public:
  // `format` names the file's kind in sentences ("WAV"); `longestSeconds` is the length limit.
  // Raises SongImportError when `fileRate` is outside what the game plays.
  MonoSink(std::string format, int fileRate, double longestSeconds);

  int FileRate() const { return fileRate_; }
  int Rate() const { return rate_; }  // of the samples kept
  // Raises SongImportError when a song of `frames` at the file's rate is longer than the limit.
  void CheckLength(std::uint64_t frames) const;

  // One frame, its channels mixed already. Raises SongImportError past the limit.
  void Add(float mono) {
    if (++frames_ > mostFrames_) TooLong();
    if (factor_ == 1) out_.push_back(mono);
    else AddFiltered(mono);
  }
  // `frames` interleaved frames of `channels` channels, each sample times `scale`.
  void AddInterleaved(const float* samples, std::size_t frames, int channels, float scale = 1.0f);

  std::uint64_t Frames() const { return frames_; }
  // The samples, once the decoding is over.
  std::vector<float> Take();

private:
  [[noreturn]] void TooLong() const;
  void AddFiltered(float mono);
  float Filtered(std::int64_t centre) const;

  std::string format_;
  int fileRate_;
  int rate_;
  int factor_ = 1;
  double longest_;
  std::uint64_t mostFrames_;
  std::uint64_t frames_ = 0;
  std::vector<float> out_;
  std::vector<float> taps_;     // the low-pass filter, 2 * half_ + 1 taps
  std::vector<float> history_;  // the last taps_.size() input samples, by index % size
  std::int64_t half_ = 0;
  std::int64_t nextCentre_ = 0;  // the input sample the next output sample is centred on
};

}  // namespace songimport
