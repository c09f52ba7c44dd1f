#include "engine/audio/ogg_decode.h"

#include <algorithm>  // min
#include <climits>    // INT_MAX
#include <string>   // messages

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>  // the decoder (implementation linked from libstb)

#include "engine/audio/ogg_comment_check.h"  // lengths the decoder would trust
#include "engine/core/errors.h"             // FormatError

namespace engine {
namespace {

// One open stb_vorbis decoder over bytes the caller keeps alive.
class Decoder {
public:
  explicit Decoder(std::string_view bytes) {
    if (bytes.size() > std::size_t(INT_MAX)) throw FormatError("Ogg Vorbis: the file is too large");
    CheckOggComments(bytes);
    int error = 0;
    v_ = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()), &error, nullptr);
    if (!v_) throw FormatError("Ogg Vorbis: not a readable stream (stb_vorbis error " + std::to_string(error) + ")");
    const stb_vorbis_info info = stb_vorbis_get_info(v_);
    facts_.channels = info.channels;
    facts_.sampleRate = int(info.sample_rate);
    facts_.frames = std::int64_t(stb_vorbis_stream_length_in_samples(v_));
  }
  ~Decoder() { stb_vorbis_close(v_); }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  const OggFacts& Facts() const { return facts_; }
  std::int64_t Read(std::int16_t* out, std::int64_t frames) {
    std::int64_t done = 0;
    while (done < frames) {
      const std::int64_t want = std::min<std::int64_t>(frames - done, 1 << 16);
      const int got = stb_vorbis_get_samples_short_interleaved(v_, facts_.channels, out + done * facts_.channels,
                                                               int(want * facts_.channels));
      if (got <= 0) break;
      done += got;
    }
    return done;
  }
  void Rewind() { stb_vorbis_seek_start(v_); }

private:
  stb_vorbis* v_ = nullptr;
  OggFacts facts_;
};

class OggReader : public ClipReader {
public:
  explicit OggReader(std::shared_ptr<const std::string> bytes) : bytes_(std::move(bytes)), decoder_(*bytes_) {}
  std::int64_t Read(std::int16_t* out, std::int64_t frames) override { return decoder_.Read(out, frames); }
  void Rewind() override { decoder_.Rewind(); }

private:
  std::shared_ptr<const std::string> bytes_;  // declared first: the decoder reads from it
  Decoder decoder_;
};

}  // namespace

OggFacts InspectOgg(std::string_view bytes) { return Decoder(bytes).Facts(); }

Pcm DecodeOgg(std::string_view bytes) {
  Decoder d(bytes);
  Pcm pcm;
  pcm.channels = d.Facts().channels;
  pcm.sampleRate = d.Facts().sampleRate;
  pcm.samples.resize(std::size_t(d.Facts().frames * d.Facts().channels));
  const std::int64_t got = d.Read(pcm.samples.data(), d.Facts().frames);
  pcm.samples.resize(std::size_t(got * d.Facts().channels));
  return pcm;
}

std::unique_ptr<ClipReader> OpenOggReader(std::shared_ptr<const std::string> bytes) {
  return std::make_unique<OggReader>(std::move(bytes));
}

}  // namespace engine
