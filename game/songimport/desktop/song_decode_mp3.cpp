// MP3 (MPEG audio layers I to III) for the import, through libmpg123 fed a block of the file
// at a time. The file's size is checked first against the most 20 minutes of MPEG audio can
// take at its highest bitrate, so a long file is refused before it is read.
#include <mpg123.h>  // the decoder

#include <algorithm>  // min
#include <memory>     // the decoder's holder
#include <optional>   // the sink, once the format is known
#include <vector>     // blocks

#include "game/songimport/desktop/mono_sink.h"      // the samples kept
#include "game/songimport/desktop/song_decoders.h"  // the contract

namespace songimport {
namespace {

constexpr double kMostBitsPerSecond = 448000;  // MPEG-1 layer I's highest bitrate
constexpr std::size_t kBlock = 1 << 16;

std::uint64_t TagLength(const std::string& b) {
  if (b.size() < 10 || b.compare(0, 3, "ID3") != 0) return 0;
  std::uint64_t size = 0;
  for (std::size_t i = 6; i < 10; ++i) size = size << 7 | (std::uint8_t(b[i]) & 0x7F);
  return 10 + size + ((std::uint8_t(b[5]) & 0x10) ? 10 : 0);
}

}  // namespace

DecodedSong DecodeMp3Song(SongSource& source, const DecodeLimits& limits) {
  // A tag at the start (pictures, lyrics) and tags at the end come on top of the frames.
  CheckFileSize(source, TagLength(source.Head(10)) + std::uint64_t(limits.longestSeconds * kMostBitsPerSecond / 8 * 1.02) +
                            (1u << 16),
                "MP3", limits);
#if MPG123_API_VERSION < 46
  mpg123_init();
#endif
  int err = MPG123_OK;
  std::unique_ptr<mpg123_handle, void (*)(mpg123_handle*)> mh(mpg123_new(nullptr, &err), &mpg123_delete);
  if (!mh) throw SongImportError("The MP3 decoder could not be started.");
  mpg123_param(mh.get(), MPG123_ADD_FLAGS, MPG123_FORCE_FLOAT | MPG123_QUIET, 0);
  if (mpg123_open_feed(mh.get()) != MPG123_OK) throw SongImportError("The MP3 decoder could not be started.");
  DecodedSong song;
  song.format = SongFormat::Mp3;
  std::optional<MonoSink> sink;
  int channels = 0;
  std::vector<unsigned char> in(kBlock), out(kBlock);
  source.Seek(0);
  bool stopped = false;  // a damaged frame after sound: what came before is kept
  while (!stopped) {
    const std::size_t n = source.Read(in.data(), in.size());
    std::size_t done = 0;
    int rc = mpg123_decode(mh.get(), n ? in.data() : nullptr, n, out.data(), out.size(), &done);
    for (;;) {
      if (rc == MPG123_NEW_FORMAT) {
        long rate = 0;
        int enc = 0;
        mpg123_getformat(mh.get(), &rate, &channels, &enc);
        if (enc != MPG123_ENC_FLOAT_32 || channels <= 0) throw SongImportError("The MP3 file could not be decoded.");
        if (sink && sink->FileRate() != int(rate)) throw SongImportError("The MP3 file changes its sample rate midway.");
        if (!sink) sink.emplace("MP3", int(rate), limits.longestSeconds);
        song.fileRate = int(rate);
        song.channels = channels;
      }
      if (done > 0 && sink)
        sink->AddInterleaved(reinterpret_cast<const float*>(out.data()), done / sizeof(float) / std::size_t(channels),
                             channels);
      if (rc == MPG123_NEED_MORE || rc == MPG123_DONE) break;
      if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT) {
        if (!sink || sink->Frames() == 0) throw SongImportError("The MP3 file is damaged.");
        stopped = true;
        break;
      }
      rc = mpg123_decode(mh.get(), nullptr, 0, out.data(), out.size(), &done);
    }
    if (n == 0) break;
  }
  if (!sink || sink->Frames() == 0) throw SongImportError("The MP3 file holds no sound it could decode.");
  song.sampleRate = sink->Rate();
  song.mono = sink->Take();
  return song;
}

}  // namespace songimport
