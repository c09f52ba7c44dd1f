#include "game/songimport/desktop/mono_sink.h"

#include <cmath>    // the filter's taps
#include <utility>  // move

#include "engine/audio/audio_clip.h"            // the rates the game plays
#include "game/songimport/song_import_error.h"  // refusals
#include "game/songimport/song_limits.h"        // the kept rate, lengths

namespace songimport {
namespace {

constexpr double kSinkPi = 3.14159265358979323846;
constexpr int kTapsPerFactor = 16;  // each side of the centre

}  // namespace

MonoSink::MonoSink(std::string format, int fileRate, double longestSeconds)
    : format_(std::move(format)), fileRate_(fileRate), rate_(fileRate), longest_(longestSeconds) {
  if (fileRate < engine::AudioClip::LowestRate || fileRate > engine::AudioClip::HighestRate)
    throw SongImportError("The " + format_ + " file's sample rate is " + std::to_string(fileRate) +
                          " Hz; the game plays songs at " + std::to_string(engine::AudioClip::LowestRate) + " to " +
                          std::to_string(engine::AudioClip::HighestRate) + " Hz.");
  mostFrames_ = std::uint64_t(longestSeconds * fileRate);
  while (double(fileRate) / factor_ > kHighestKeptRate) ++factor_;
  rate_ = int(std::lround(double(fileRate) / factor_));
  if (factor_ > 1) {
    // A windowed sinc cutting at 0.45 of the kept rate.
    half_ = std::int64_t(kTapsPerFactor) * factor_;
    const double cut = 0.45 / factor_;  // of the file's rate
    taps_.resize(std::size_t(2 * half_ + 1));
    double sum = 0;
    for (std::int64_t i = -half_; i <= half_; ++i) {
      const double x = double(i);
      const double sinc = i == 0 ? 2 * cut : std::sin(2 * kSinkPi * cut * x) / (kSinkPi * x);
      const double window = 0.42 + 0.5 * std::cos(kSinkPi * x / double(half_ + 1)) + 0.08 * std::cos(2 * kSinkPi * x / double(half_ + 1));
      taps_[std::size_t(i + half_)] = float(sinc * window);
      sum += sinc * window;
    }
    for (float& t : taps_) t = float(t / sum);
    history_.assign(taps_.size(), 0.0f);
  }
  // Room for the limit's worth of samples, taken from the system only as samples come.
  out_.reserve(std::size_t(mostFrames_ / std::uint64_t(factor_)) + 2);
}

void MonoSink::CheckLength(std::uint64_t frames) const {
  if (frames > mostFrames_)
    throw SongImportError("The song lasts " + SongLength(double(frames) / fileRate_) + "; a level takes at most " +
                          SongLength(longest_) + " of music.");
}

void MonoSink::TooLong() const {
  throw SongImportError("The song lasts more than " + SongLength(longest_) + "; a level takes at most " +
                        SongLength(longest_) + " of music.");
}

void MonoSink::AddInterleaved(const float* samples, std::size_t frames, int channels, float scale) {
  const float gain = scale / float(channels);
  for (std::size_t f = 0; f < frames; ++f) {
    float sum = 0;
    for (int c = 0; c < channels; ++c) sum += samples[f * std::size_t(channels) + std::size_t(c)];
    Add(sum * gain);
  }
}

float MonoSink::Filtered(std::int64_t centre) const {
  // Input samples centre - half .. centre + half; those not yet (or no longer) there are 0.
  const std::int64_t newest = std::int64_t(frames_) - 1;
  const std::int64_t size = std::int64_t(history_.size());
  float sum = 0;
  for (std::int64_t i = -half_; i <= half_; ++i) {
    const std::int64_t at = centre + i;
    if (at < 0 || at > newest) continue;
    sum += taps_[std::size_t(i + half_)] * history_[std::size_t(at % size)];
  }
  return sum;
}

void MonoSink::AddFiltered(float mono) {
  const std::int64_t at = std::int64_t(frames_) - 1;
  history_[std::size_t(at % std::int64_t(history_.size()))] = mono;
  if (at - half_ == nextCentre_) {
    out_.push_back(Filtered(nextCentre_));
    nextCentre_ += factor_;
  }
}

std::vector<float> MonoSink::Take() {
  // The output samples whose filter reaches past the last input sample.
  for (; factor_ > 1 && nextCentre_ < std::int64_t(frames_); nextCentre_ += factor_) out_.push_back(Filtered(nextCentre_));
  // Not shrunk: a copy would hold the song twice, and the room never filled costs no memory.
  std::vector<float> out = std::move(out_);
  out_ = {};
  return out;
}

}  // namespace songimport
