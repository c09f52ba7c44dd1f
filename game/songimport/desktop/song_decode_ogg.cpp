// Ogg Vorbis for the import, through libvorbisfile reading the source as a stream (no
// seeking: only the part being decoded is held). A walk over the pages comes first: it finds
// pages cut short, damaged or not where they should be, counts the chained parts (songs one
// after another in one file, each decoded in turn) and tells what each part holds, so an Ogg
// file of another kind (Opus, FLAC, Speex, a video) is named as what it is.
#include <vorbis/vorbisfile.h>  // the decoder

#include <cstring>    // codec ids
#include <exception>  // a read fault, kept until the decoder returns
#include <optional>   // the sink, once the format is known
#include <string>     // sentences

#include "engine/audio/ogg_decode.h"                // page checksums
#include "engine/core/errors.h"                     // FormatError
#include "game/songimport/desktop/mono_sink.h"      // the samples kept
#include "game/songimport/desktop/song_decoders.h"  // the contract

namespace songimport {
namespace {

constexpr std::uint64_t kMostTags = 16u << 20;          // comments, cover pictures
constexpr std::uint64_t kMostKeptFile = 40u << 20;     // an Ogg Vorbis file kept as it is
constexpr std::size_t kPageHeader = 27;

struct OggParts {
  int parts = 0;
};

// What the first packet of a stream says it is; empty for Vorbis.
std::string OtherKind(const std::string& packet) {
  auto starts = [&](const char* id, std::size_t n) { return packet.size() >= n && std::memcmp(packet.data(), id, n) == 0; };
  if (starts("\x01vorbis", 7)) return "";
  if (starts("OpusHead", 8))
    return "The file is Ogg Opus, which this game cannot import; save the song as Ogg Vorbis, FLAC, WAV or MP3 and "
           "import that.";
  if (starts("\x7F" "FLAC", 5))
    return "The file is FLAC inside an Ogg container, which this game cannot import; save it as a plain FLAC file "
           "(.flac) and import that.";
  if (starts("\x80theora", 7))
    return "The file is an Ogg video (Theora); the game imports sound files only: save its sound as Ogg Vorbis, "
           "FLAC, WAV or MP3 and import that.";
  if (starts("Speex   ", 8))
    return "The file is Ogg Speex (recorded speech), which this game cannot import; save it as Ogg Vorbis, FLAC, WAV "
           "or MP3 and import that.";
  return "The Ogg file holds no Vorbis sound this game reads; save the song as Ogg Vorbis, FLAC, WAV or MP3 and "
         "import that.";
}

// Walks the pages: raises FormatError for a page that is not where it should be, is cut short
// or fails its checksum, SongImportError for a part that is no Vorbis sound or
// for streams interleaved (a video with its sound, several tracks at once).
OggParts WalkPages(SongSource& source) {
  OggParts out;
  bool lastEnded = true;   // the page before ended a stream (or there was none)
  bool lastBegan = false;  // the page before began one
  std::string page;
  for (int index = 0; !source.AtEnd(); ++index) {
    const std::uint64_t at = source.Tell();
    const std::string where = "Ogg: page " + std::to_string(index) + " at byte " + std::to_string(at);
    page.resize(kPageHeader);
    if (source.Read(page.data(), kPageHeader) < kPageHeader) throw engine::FormatError(where + " is cut short");
    if (page.compare(0, 4, "OggS") != 0) throw engine::FormatError(where + " does not start with \"OggS\"");
    const std::size_t segments = std::uint8_t(page[26]);
    page.resize(kPageHeader + segments);
    if (source.Read(page.data() + kPageHeader, segments) < segments) throw engine::FormatError(where + " is cut short");
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i) body += std::uint8_t(page[kPageHeader + i]);
    page.resize(kPageHeader + segments + body);
    if (source.Read(page.data() + kPageHeader + segments, body) < body) throw engine::FormatError(where + " is cut short");
    std::uint32_t stored = 0;
    for (int i = 0; i < 4; ++i) stored |= std::uint32_t(std::uint8_t(page[std::size_t(22 + i)])) << (8 * i);
    if (engine::OggPageCrc(page) != stored) throw engine::FormatError(where + " fails its checksum (the file is damaged)");
    const unsigned char* h = reinterpret_cast<const unsigned char*>(page.data());
    const bool begins = (h[5] & 2) != 0, ends = (h[5] & 4) != 0;
    if (begins) {
      if (lastBegan) throw SongImportError("The Ogg file holds several streams at once (a video or several tracks); the "
                                           "game imports songs of one stream: save its sound as Ogg Vorbis, FLAC, WAV or "
                                           "MP3 and import that.");
      if (!lastEnded) throw engine::FormatError(where + " begins a stream before the one before it ended");
      const std::string packet = page.substr(kPageHeader + segments, 8);
      if (const std::string other = OtherKind(packet); !other.empty()) {
        if (out.parts == 0) throw SongImportError(other);
        throw SongImportError("Part " + std::to_string(out.parts + 1) + " of the chained Ogg file is no Vorbis sound: " +
                              other);
      }
      ++out.parts;
    }
    lastBegan = begins;
    lastEnded = ends;
  }
  if (out.parts == 0) throw engine::FormatError("Ogg: the file begins no stream");
  return out;
}

struct OggRead {
  SongSource* source;
  std::exception_ptr fault;
};

size_t OggReadBytes(void* out, size_t size, size_t count, void* data) {
  auto* r = static_cast<OggRead*>(data);
  try {
    return r->source->Read(out, size * count) / (size ? size : 1);
  } catch (...) {
    r->fault = std::current_exception();
    return 0;
  }
}

struct VorbisFile {
  OggVorbis_File vf{};
  bool open = false;
  ~VorbisFile() {
    if (open) ov_clear(&vf);
  }
};

std::string VorbisError(long code) {
  switch (code) {
    case OV_HOLE: return "a page is missing or fails its checksum";
    case OV_EBADLINK: return "a part of the stream is broken";
    case OV_ENOTVORBIS: return "the stream is no Vorbis sound";
    case OV_EBADHEADER: return "a Vorbis header is damaged";
    case OV_EVERSION: return "the Vorbis version is unknown";
    default: return "error " + std::to_string(code);
  }
}

}  // namespace

DecodedSong DecodeOggSong(SongSource& source, const DecodeLimits& limits) {
  const OggParts parts = WalkPages(source);
  source.Seek(0);
  OggRead read{&source, nullptr};
  const ov_callbacks callbacks = {&OggReadBytes, nullptr, nullptr, nullptr};  // a stream: no seeking
  VorbisFile file;
  const int opened = ov_open_callbacks(&read, &file.vf, nullptr, 0, callbacks);
  if (read.fault) std::rethrow_exception(read.fault);
  if (opened < 0) throw engine::FormatError("Ogg Vorbis: " + VorbisError(opened));
  file.open = true;
  const vorbis_info* info = ov_info(&file.vf, -1);
  if (!info || info->channels <= 0) throw engine::FormatError("Ogg Vorbis: the stream has no channels");
  MonoSink sink("Ogg Vorbis", int(info->rate), limits.longestSeconds);
  // Vorbis packs sound well below 16-bit samples; the tags (cover pictures) come on top.
  CheckFileSize(source,
                std::uint64_t(limits.longestSeconds * double(info->rate) * info->channels * 2) * std::uint64_t(parts.parts) +
                    kMostTags,
                "Ogg Vorbis", limits);
  DecodedSong song;
  song.format = SongFormat::Ogg;
  song.fileRate = int(info->rate);
  song.sampleRate = sink.Rate();
  song.channels = info->channels;
  song.parts = parts.parts;
  for (;;) {
    float** pcm = nullptr;
    int link = 0;
    const long n = ov_read_float(&file.vf, &pcm, 4096, &link);
    if (read.fault) std::rethrow_exception(read.fault);
    if (n == 0) break;
    // Every page is whole (the walk saw to that): a hole is where one part ends and the next begins.
    if (n == OV_HOLE) continue;
    if (n < 0) throw engine::FormatError("Ogg Vorbis: " + VorbisError(n));
    info = ov_info(&file.vf, -1);
    if (int(info->rate) != sink.FileRate())
      throw SongImportError("The chained Ogg Vorbis file's parts are at different sample rates (" +
                            std::to_string(sink.FileRate()) + " and " + std::to_string(info->rate) +
                            " Hz); save it as one song and import that.");
    const float gain = 1.0f / float(info->channels);
    for (long i = 0; i < n; ++i) {
      float sum = 0;
      for (int c = 0; c < info->channels; ++c) sum += pcm[c][i];
      sink.Add(sum * gain);
    }
  }
  song.playsAsItIs = parts.parts == 1 && song.channels <= 2 && source.Size() <= kMostKeptFile;
  song.mono = sink.Take();
  return song;
}

}  // namespace songimport
