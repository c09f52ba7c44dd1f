#include "game/songimport/desktop/song_decode.h"

#include <cstdint>  // header bytes
#include <cstdio>   // sizes in sentences

#include "engine/core/errors.h"                     // the engine's format faults
#include "game/songimport/desktop/song_decoders.h"  // the formats

namespace songimport {
namespace {

std::uint8_t Byte(std::string_view b, std::size_t i) { return i < b.size() ? std::uint8_t(b[i]) : 0; }

// The length of an ID3v2 tag at the start of the bytes (its size is stored 7 bits a byte).
std::size_t Id3Length(std::string_view b) {
  if (b.size() < 10 || b.substr(0, 3) != "ID3") return 0;
  std::size_t size = 0;
  for (std::size_t i = 6; i < 10; ++i) size = size << 7 | (Byte(b, i) & 0x7F);
  return 10 + size + ((Byte(b, 5) & 0x10) ? 10 : 0);
}

// An MPEG audio frame header at `at`: the sync bits and no reserved version, layer, bitrate or rate.
bool MpegFrameAt(std::string_view b, std::size_t at) {
  if (at + 4 > b.size()) return false;
  const std::uint8_t b1 = Byte(b, at + 1), b2 = Byte(b, at + 2);
  return Byte(b, at) == 0xFF && (b1 & 0xE0) == 0xE0 && ((b1 >> 3) & 3) != 1 && ((b1 >> 1) & 3) != 0 &&
         (b2 >> 4) != 15 && ((b2 >> 2) & 3) != 3;
}

std::string Megabytes(std::uint64_t bytes) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f MB", double(bytes) / 1e6);
  return buf;
}

// The bytes needed to tell a format: an ID3v2 tag's header, and what follows a short tag.
constexpr std::size_t kSniffBytes = 64;

}  // namespace

SongFormat SniffFormat(std::string_view bytes) {
  if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE") return SongFormat::Wav;
  if (bytes.substr(0, 4) == "OggS") return SongFormat::Ogg;
  const std::size_t tag = Id3Length(bytes);
  if (tag < bytes.size() && bytes.substr(tag, 4) == "fLaC") return SongFormat::Flac;
  if (tag > 0) return SongFormat::Mp3;
  // Without a tag, an MPEG frame header must open the file.
  if (MpegFrameAt(bytes, 0)) return SongFormat::Mp3;
  return SongFormat::Unknown;
}

const char* FormatName(SongFormat format) {
  switch (format) {
    case SongFormat::Ogg: return "Ogg Vorbis";
    case SongFormat::Wav: return "WAV";
    case SongFormat::Flac: return "FLAC";
    case SongFormat::Mp3: return "MP3";
    case SongFormat::Unknown: break;
  }
  return "unknown";
}

void CheckFileSize(const SongSource& source, std::uint64_t most, const char* format, const DecodeLimits& limits) {
  if (source.Size() > most)
    throw SongImportError("The " + std::string(format) + " file is " + Megabytes(source.Size()) +
                          ", more than a song of " + SongLength(limits.longestSeconds) + " can take (at most " +
                          Megabytes(most) + "); a level takes at most " + SongLength(limits.longestSeconds) +
                          " of music.");
}

DecodedSong DecodeSong(SongSource& source, const DecodeLimits& limits) {
  const std::string head = source.Head(kSniffBytes);
  SongFormat format = SniffFormat(head);
  // A long ID3v2 tag (a cover picture) hides what follows it: look behind it.
  if (const std::size_t tag = Id3Length(head); tag > 0 && tag + 4 > head.size()) {
    std::string after(4, '\0');
    source.Seek(tag);
    after.resize(source.Read(after.data(), after.size()));
    format = after == "fLaC" ? SongFormat::Flac : SongFormat::Mp3;
  }
  source.Seek(0);
  try {
    switch (format) {
      case SongFormat::Wav: return DecodeWavSong(source, limits);
      case SongFormat::Ogg: return DecodeOggSong(source, limits);
      case SongFormat::Flac: return DecodeFlacSong(source, limits);
      case SongFormat::Mp3: return DecodeMp3Song(source, limits);
      case SongFormat::Unknown: break;
    }
  } catch (const engine::FormatError& e) {
    throw SongImportError(std::string("The ") + FormatName(format) + " file is damaged or cut short (" + e.what() +
                          ").");
  } catch (const std::bad_alloc&) {
    throw SongImportError(std::string("There was not enough memory to decode the ") + FormatName(format) +
                          " file; close other programs and try again.");
  }
  throw SongImportError("The file is not a sound file this game reads (Ogg Vorbis, WAV, FLAC or MP3).");
}

DecodedSong DecodeSong(std::string_view bytes, const DecodeLimits& limits) {
  SongSource source(bytes);
  return DecodeSong(source, limits);
}

}  // namespace songimport
