#include "engine/audio/ogg_decode.h"

#include <algorithm>  // min
#include <array>      // the checksum table
#include <climits>    // INT_MAX
#include <cstdint>    // checksums
#include <string>     // messages
#include <vector>     // frames dropped on the way to a seek point

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>  // the decoder (implementation linked from libstb)

#include "engine/audio/ogg_comment_check.h"  // lengths the decoder would trust
#include "engine/core/errors.h"             // FormatError

namespace engine {
namespace {

}  // namespace

std::uint32_t OggPageCrc(std::string_view page) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  std::uint32_t crc = 0;
  auto add = [&](std::string_view part) {
    for (char c : part) crc = (crc << 8) ^ table[((crc >> 24) ^ std::uint8_t(c)) & 0xFF];
  };
  add(page.substr(0, 22));
  add(std::string_view("\0\0\0\0", 4));
  add(page.substr(26));
  return crc;
}

namespace {

// Walks the file's pages and checks each one's length and checksum. stb_vorbis reads pages
// without checking them, and some damaged files make it free memory it never had (found by
// fuzzing the Debian build): a file that is cut short or has a changed byte is refused here
// instead, before the decoder sees it.
void CheckPages(std::string_view bytes) {
  std::size_t at = 0;
  int page = 0;
  while (at < bytes.size()) {
    const std::string where = "Ogg Vorbis: page " + std::to_string(page) + " at byte " + std::to_string(at);
    if (bytes.substr(at, 4) != std::string_view("OggS").substr(0, std::min<std::size_t>(4, bytes.size() - at)))
      throw FormatError(where + " does not start with \"OggS\"");
    if (bytes.size() - at < 27) throw FormatError(where + " is cut short");
    const std::size_t segments = std::uint8_t(bytes[at + 26]);
    if (bytes.size() - at < 27 + segments) throw FormatError(where + " is cut short");
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i) body += std::uint8_t(bytes[at + 27 + i]);
    const std::size_t length = 27 + segments + body;
    if (bytes.size() - at < length) throw FormatError(where + " is cut short");
    const std::string_view p = bytes.substr(at, length);
    const std::uint32_t stored = std::uint32_t(std::uint8_t(p[22])) | std::uint32_t(std::uint8_t(p[23])) << 8 |
                                 std::uint32_t(std::uint8_t(p[24])) << 16 | std::uint32_t(std::uint8_t(p[25])) << 24;
    if (OggPageCrc(p) != stored) throw FormatError(where + " fails its checksum (the file is damaged)");
    at += length;
    ++page;
  }
  if (page == 0) throw FormatError("Ogg Vorbis: the file is empty");
}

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
    if (atEnd_) return 0;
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
  void Rewind() {
    atEnd_ = false;
    stb_vorbis_seek_start(v_);
  }
  // stb_vorbis seeks to the sample (it finds the page, then decodes up to the frame). Where it
  // refuses (a stream it cannot seek in), the frames up to `frame` are decoded and dropped
  // from the start instead: slower, and exact by construction.
  void Seek(std::int64_t frame) {
    Rewind();
    if (frame <= 0) return;
    if (frame >= facts_.frames) {
      atEnd_ = true;
      return;
    }
    if (stb_vorbis_seek(v_, static_cast<unsigned>(frame))) return;
    Rewind();
    std::vector<std::int16_t> dropped(std::size_t(4096 * facts_.channels));
    for (std::int64_t left = frame; left > 0;) {
      const std::int64_t n = Read(dropped.data(), std::min<std::int64_t>(left, 4096));
      if (n <= 0) break;
      left -= n;
    }
  }

private:
  stb_vorbis* v_ = nullptr;
  bool atEnd_ = false;
  OggFacts facts_;
};

class OggReader : public ClipReader {
public:
  explicit OggReader(std::shared_ptr<const std::string> bytes) : bytes_(std::move(bytes)), decoder_(*bytes_) {}
  std::int64_t Read(std::int16_t* out, std::int64_t frames) override { return decoder_.Read(out, frames); }
  void Rewind() override { decoder_.Rewind(); }
  void Seek(std::int64_t frame) override { decoder_.Seek(frame); }

private:
  std::shared_ptr<const std::string> bytes_;  // declared first: the decoder reads from it
  Decoder decoder_;
};

}  // namespace

OggFacts InspectOgg(std::string_view bytes) {
  CheckPages(bytes);
  return Decoder(bytes).Facts();
}

Pcm DecodeOgg(std::string_view bytes) {
  CheckPages(bytes);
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
