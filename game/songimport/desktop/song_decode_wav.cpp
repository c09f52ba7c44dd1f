// WAV for the import: the chunks are walked by their headers (skipped, never read whole), the
// "fmt " chunk read through the engine's reader, and the "data" chunk decoded a block at a
// time. A data size of 0 or 0xFFFFFFFF is what tools writing to a pipe leave (they cannot go
// back to fill it in): the samples then run to the end of the file.
#include <algorithm>  // min
#include <cstdint>    // chunk fields
#include <string>     // chunk bodies
#include <vector>     // blocks

#include "engine/audio/wav_decode.h"                // the format chunk, sample values
#include "engine/core/errors.h"                     // FormatError
#include "game/songimport/desktop/mono_sink.h"      // the samples kept
#include "game/songimport/desktop/song_decoders.h"  // the contract

namespace songimport {
namespace {

constexpr std::uint32_t kStreamedSize = 0xFFFFFFFF;
constexpr std::uint32_t kMostFormatChunk = 1 << 16;
constexpr std::size_t kBlockBytes = 1 << 16;

std::uint32_t Le32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::string Printable(const unsigned char* id) {
  std::string out(reinterpret_cast<const char*>(id), 4);
  for (char& c : out)
    if (c < 0x20 || c > 0x7E) c = '?';
  return out;
}

}  // namespace

DecodedSong DecodeWavSong(SongSource& source, const DecodeLimits& limits) {
  source.Seek(12);
  engine::WavFormat format;
  bool haveFormat = false;
  std::uint64_t dataBytes = 0;
  bool haveData = false;
  while (!haveData) {
    unsigned char header[8];
    const std::uint64_t at = source.Tell();
    if (source.Read(header, 8) < 8) break;
    const std::uint32_t size = Le32(header + 4);
    const std::uint64_t left = source.Size() - source.Tell();
    if (std::string_view(reinterpret_cast<const char*>(header), 4) == "data") {
      if (!haveFormat) throw engine::FormatError("WAV: the data chunk comes before the fmt chunk");
      if (size == kStreamedSize || size == 0) dataBytes = left;
      else if (size > left)
        throw engine::FormatError("WAV: the data chunk at byte " + std::to_string(at) + " runs past the end of the file");
      else dataBytes = size;
      haveData = true;
    } else if (std::string_view(reinterpret_cast<const char*>(header), 4) == "fmt ") {
      if (size > kMostFormatChunk || size > left)
        throw engine::FormatError("WAV: the fmt chunk at byte " + std::to_string(at) + " is " + std::to_string(size) +
                                  " bytes, past the end of the file or far more than a format takes");
      std::string body(size, '\0');
      source.Read(body.data(), size);
      format = engine::ReadWavFormat(body);
      haveFormat = true;
      source.Seek(source.Tell() + (size & 1));
    } else {
      if (std::uint64_t(size) > left)
        throw engine::FormatError("WAV: chunk \"" + Printable(header) + "\" at byte " + std::to_string(at) +
                                  " runs past the end of the file");
      source.Seek(source.Tell() + size + (size & 1));  // chunks are padded to an even size
    }
  }
  if (!haveFormat) throw engine::FormatError("WAV: no fmt chunk");
  if (!haveData) throw engine::FormatError("WAV: no data chunk");

  MonoSink sink("WAV", format.rate, limits.longestSeconds);
  const std::size_t frameBytes = std::size_t(format.blockAlign);
  const std::size_t width = std::size_t(format.bits / 8);
  const std::uint64_t frames = dataBytes / frameBytes;
  sink.CheckLength(frames);  // before a sample is read
  DecodedSong song;
  song.format = SongFormat::Wav;
  song.fileRate = format.rate;
  song.sampleRate = sink.Rate();
  song.channels = format.channels;
  const std::size_t blockFrames = std::max<std::size_t>(1, kBlockBytes / frameBytes);
  std::vector<char> block(blockFrames * frameBytes);
  const float gain = 1.0f / float(format.channels);
  for (std::uint64_t done = 0; done < frames;) {
    const std::size_t want = std::size_t(std::min<std::uint64_t>(blockFrames, frames - done));
    const std::size_t got = source.Read(block.data(), want * frameBytes) / frameBytes;
    if (got == 0) break;  // the file got shorter while it was read
    for (std::size_t f = 0; f < got; ++f) {
      const char* frame = block.data() + f * frameBytes;
      float sum = 0;
      for (int c = 0; c < format.channels; ++c) sum += engine::WavSampleValue(format, frame + std::size_t(c) * width);
      sink.Add(sum * gain);
    }
    done += got;
  }
  song.mono = sink.Take();
  return song;
}

}  // namespace songimport
