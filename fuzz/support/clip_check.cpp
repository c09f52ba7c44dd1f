#include "support/clip_check.h"

#include <cstdint>  // samples
#include <cstdlib>  // abort on a broken promise
#include <memory>   // the reader
#include <vector>   // read buffers

namespace fuzz {
namespace {

// Every frame the reader hands out until it hands out none, in 256-frame pieces.
std::vector<std::int16_t> ReadAll(engine::ClipReader& reader, int channels) {
  constexpr std::int64_t kPiece = 256;
  std::vector<std::int16_t> all;
  std::vector<std::int16_t> piece(static_cast<std::size_t>(kPiece * channels));
  while (true) {
    const std::int64_t got = reader.Read(piece.data(), kPiece);
    if (got < 0 || got > kPiece) std::abort();
    if (got == 0) return all;
    all.insert(all.end(), piece.begin(), piece.begin() + got * channels);
  }
}

}  // namespace

void ReadThrough(const engine::AudioClip& clip) {
  if (clip.Channels() < 1 || clip.Channels() > 2) std::abort();
  auto reader = clip.OpenReader();
  const auto first = ReadAll(*reader, clip.Channels());
  if (static_cast<std::int64_t>(first.size()) != clip.Frames() * clip.Channels()) std::abort();
  reader->Rewind();
  if (ReadAll(*reader, clip.Channels()) != first) std::abort();
}

}  // namespace fuzz
