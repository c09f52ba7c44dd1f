/*
 * Turns the bytes of a sound file held in memory into one mono track of float samples, noting the
 * format, sample rate and original channel count. DecodeSong picks the decoder from what
 * SniffFormat finds in the leading bytes. WAV and Ogg Vorbis go through the engine's decoders and
 * are mixed down in one pass, while FLAC and MP3 are decoded block by block, each block being
 * mixed and appended to the track. Content that can't be used ends in a SongImportError.
 */
#include "tools/songimport/song_decode.h"

#include <FLAC/stream_decoder.h>  // FLAC
#include <mpg123.h>               // MP3

#include <algorithm>  // min
#include <cstdint>    // header bytes
#include <cstring>    // memcpy
#include <memory>     // decoder holders

#include "engine/audio/ogg_decode.h"  // Ogg Vorbis
#include "engine/audio/wav_decode.h"  // WAV
#include "engine/core/errors.h"       // the engine decoders' faults

namespace songimport {
namespace {

// Reading past the end gives 0, so header checks need no bounds test of their own.
std::uint8_t Byte(std::string_view b, std::size_t i) { return i < b.size() ? std::uint8_t(b[i]) : 0; }

// The length of an ID3v2 tag at the start of the bytes (its size is stored 7 bits a byte).
std::size_t Id3Length(std::string_view b) {
  // Ten bytes is the fixed tag header; anything shorter, or without the ID3 mark, counts as no
  // tag.
  if (b.size() < 10 || b.substr(0, 3) != "ID3") return 0;
  std::size_t size = 0;
  // Size bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257, so the tag spans 267 bytes, or 277 when the flag
  // for a ten-byte footer is set.
  for (std::size_t i = 6; i < 10; ++i) size = size << 7 | (Byte(b, i) & 0x7F);
  return 10 + size + ((Byte(b, 5) & 0x10) ? 10 : 0);
}

// An MPEG audio frame header at `at`: the sync bits and no reserved version, layer, bitrate or rate.
bool MpegFrameAt(std::string_view b, std::size_t at) {
  if (at + 4 > b.size()) return false;
  const std::uint8_t b1 = Byte(b, at + 1), b2 = Byte(b, at + 2);
  // FF FB 90 passes: the version bits are 3, the layer bits 1, the bitrate index 9 and the rate
  // index 0. Only the reserved values fail.
  return Byte(b, at) == 0xFF && (b1 & 0xE0) == 0xE0 && ((b1 >> 3) & 3) != 1 && ((b1 >> 1) & 3) != 0 &&
         (b2 >> 4) != 15 && ((b2 >> 2) & 3) != 3;
}

// Appends the average of the channels for each frame, so successive calls build one continuous
// track. With a scale of 1, a stereo frame of 0.5 and -0.1 becomes 0.2.
void MixDown(DecodedSong& song, const float* samples, std::size_t frames, int channels, float scale) {
  const std::size_t start = song.mono.size();
  song.mono.resize(start + frames);
  const float gain = scale / float(channels);
  for (std::size_t f = 0; f < frames; ++f) {
    float sum = 0;
    for (int c = 0; c < channels; ++c) sum += samples[f * std::size_t(channels) + std::size_t(c)];
    song.mono[start + f] = sum * gain;
  }
}

DecodedSong FromPcm(const engine::Pcm& pcm, SongFormat format) {
  DecodedSong song;
  song.format = format;
  song.sampleRate = pcm.sampleRate;
  song.channels = pcm.channels;
  // Must come before the division by the channel count below.
  if (pcm.channels <= 0) throw SongImportError("The file holds no sound channels.");
  // Whole division drops an incomplete last frame.
  const std::size_t frames = pcm.samples.size() / std::size_t(pcm.channels);
  song.mono.resize(frames);
  // Brings the integer samples to -1..1 and averages in one step: stereo 16384 and 0 give 16384 /
  // 65536 = 0.25.
  const float gain = 1.0f / (32768.0f * float(pcm.channels));
  for (std::size_t f = 0; f < frames; ++f) {
    int sum = 0;
    for (int c = 0; c < pcm.channels; ++c) sum += pcm.samples[f * std::size_t(pcm.channels) + std::size_t(c)];
    song.mono[f] = float(sum) * gain;
  }
  return song;
}

// FLAC through libFLAC's stream decoder, reading from the bytes in memory.
struct FlacRead {
  // Only a view: the caller's bytes must stay alive until decoding ends.
  std::string_view bytes;
  std::size_t at = 0;
  DecodedSong song;
  std::uint64_t expected = 0;  // samples per channel the stream says it holds (0: not said)
  int bits = 16;
  bool damaged = false;
  std::vector<float> frame;
};

FLAC__StreamDecoderReadStatus FlacReadBytes(const FLAC__StreamDecoder*, FLAC__byte buffer[], size_t* bytes, void* data) {
  auto* r = static_cast<FlacRead*>(data);
  // `at` never passes the end, so the subtraction can't wrap; at the end n is 0, which is reported
  // as end of stream.
  const std::size_t n = std::min(*bytes, r->bytes.size() - r->at);
  std::memcpy(buffer, r->bytes.data() + r->at, n);
  r->at += n;
  *bytes = n;
  return n == 0 ? FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM : FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
}

FLAC__StreamDecoderWriteStatus FlacWrite(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                         const FLAC__int32* const buffer[], void* data) {
  auto* r = static_cast<FlacRead*>(data);
  const int channels = int(frame->header.channels);
  const std::size_t n = frame->header.blocksize;
  // Full scale depends on the bit depth: 16-bit stereo divides the sum by 32768 and then by 2. The
  // depth comes from FlacMetadata, as the stream information block precedes the audio frames.
  const float scale = 1.0f / float(1u << (r->bits - 1)) / float(channels);
  const std::size_t start = r->song.mono.size();
  r->song.mono.resize(start + n);
  for (std::size_t i = 0; i < n; ++i) {
    float sum = 0;
    for (int c = 0; c < channels; ++c) sum += float(buffer[c][i]);
    r->song.mono[start + i] = sum * scale;
  }
  return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void FlacMetadata(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* m, void* data) {
  auto* r = static_cast<FlacRead*>(data);
  if (m->type != FLAC__METADATA_TYPE_STREAMINFO) return;
  r->song.sampleRate = int(m->data.stream_info.sample_rate);
  r->song.channels = int(m->data.stream_info.channels);
  r->bits = int(m->data.stream_info.bits_per_sample);
  r->expected = m->data.stream_info.total_samples;
}

void FlacError(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void* data) {
  // libFLAC can report an error, find the next frame and carry on, so the fault is remembered here
  // for DecodeFlac to reject the song afterwards.
  static_cast<FlacRead*>(data)->damaged = true;
}

DecodedSong DecodeFlac(std::string_view bytes) {
  std::unique_ptr<FLAC__StreamDecoder, void (*)(FLAC__StreamDecoder*)> dec(FLAC__stream_decoder_new(),
                                                                          &FLAC__stream_decoder_delete);
  if (!dec) throw SongImportError("The FLAC decoder could not be started.");
  FlacRead r;
  r.bytes = bytes;
  // The null callbacks are those for seeking, position, length and end of file; decoding straight
  // through does without them.
  if (FLAC__stream_decoder_init_stream(dec.get(), &FlacReadBytes, nullptr, nullptr, nullptr, nullptr, &FlacWrite,
                                       &FlacMetadata, &FlacError, &r) != FLAC__STREAM_DECODER_INIT_STATUS_OK)
    throw SongImportError("The FLAC decoder could not be started.");
  const bool ok = FLAC__stream_decoder_process_until_end_of_stream(dec.get());
  r.song.format = SongFormat::Flac;
  // The length check catches a file that ends early without a decoder error; it is skipped when
  // the stream gives no total.
  if (!ok || r.damaged || r.song.sampleRate <= 0 ||
      (r.expected > 0 && r.song.mono.size() < r.expected))
    throw SongImportError("The FLAC file is damaged or cut short.");
  return std::move(r.song);
}

DecodedSong DecodeMp3(std::string_view bytes) {
#if MPG123_API_VERSION < 46
  mpg123_init();
#endif
  int err = MPG123_OK;
  std::unique_ptr<mpg123_handle, void (*)(mpg123_handle*)> mh(mpg123_new(nullptr, &err), &mpg123_delete);
  if (!mh) throw SongImportError("The MP3 decoder could not be started.");
  // Float output is required, because MixDown reads the output buffer as floats.
  mpg123_param(mh.get(), MPG123_ADD_FLAGS, MPG123_FORCE_FLOAT | MPG123_QUIET, 0);
  if (mpg123_open_feed(mh.get()) != MPG123_OK) throw SongImportError("The MP3 decoder could not be started.");
  DecodedSong song;
  song.format = SongFormat::Mp3;
  int channels = 0;
  std::vector<unsigned char> out(1 << 16);
  // Feed the file a piece at a time; the decoder hands back samples as frames complete.
  std::size_t fed = 0;
  bool more = true;
  while (more) {
    // Pieces are at most 64 KiB: 150000 bytes are fed as 65536, 65536 and 18928.
    const std::size_t n = std::min<std::size_t>(1 << 16, bytes.size() - fed);
    const unsigned char* in = reinterpret_cast<const unsigned char*>(bytes.data()) + fed;
    fed += n;
    std::size_t done = 0;
    int rc = mpg123_decode(mh.get(), n ? in : nullptr, n, out.data(), out.size(), &done);
    // One piece can yield more sound than the output buffer holds, so this drains the decoder
    // until it asks for more input.
    for (;;) {
      // The new layout must be read before any samples are mixed, since it sets the channel count
      // used to split them into frames. The channel count may change midway, but the rate may not,
      // as the track has just one.
      if (rc == MPG123_NEW_FORMAT) {
        long rate = 0;
        int enc = 0;
        mpg123_getformat(mh.get(), &rate, &channels, &enc);
        if (enc != MPG123_ENC_FLOAT_32 || channels <= 0) throw SongImportError("The MP3 file could not be decoded.");
        if (song.sampleRate != 0 && song.sampleRate != int(rate))
          throw SongImportError("The MP3 file changes its sample rate midway.");
        song.sampleRate = int(rate);
        song.channels = channels;
      }
      if (done > 0 && channels > 0)
        MixDown(song, reinterpret_cast<const float*>(out.data()), done / sizeof(float) / std::size_t(channels),
                channels, 1.0f);
      if (rc == MPG123_NEED_MORE || rc == MPG123_DONE) break;
      if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT) {
        // A fault is fatal only while nothing has been decoded; later on, the sound so far is kept
        // and the next piece is fed.
        if (song.mono.empty()) throw SongImportError("The MP3 file is damaged.");
        break;
      }
      // No new input: this only fetches what is still buffered.
      rc = mpg123_decode(mh.get(), nullptr, 0, out.data(), out.size(), &done);
    }
    more = fed < bytes.size();
  }
  if (song.mono.empty() || song.sampleRate <= 0) throw SongImportError("The MP3 file holds no sound it could decode.");
  return song;
}

}  // namespace

SongFormat SniffFormat(std::string_view bytes) {
  if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE") return SongFormat::Wav;
  if (bytes.substr(0, 4) == "OggS") return SongFormat::Ogg;
  const std::size_t tag = Id3Length(bytes);
  // The bound on `tag` matters, as substr throws when its start lies past the end.
  if (tag < bytes.size() && bytes.substr(tag, 4) == "fLaC") return SongFormat::Flac;
  // Tagged bytes that aren't FLAC are taken as MP3 without looking for a frame header; DecodeMp3
  // throws if no sound comes out.
  if (tag > 0 && tag < bytes.size()) return SongFormat::Mp3;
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

DecodedSong DecodeSong(std::string_view bytes) {
  const SongFormat format = SniffFormat(bytes);
  try {
    switch (format) {
      case SongFormat::Wav: return FromPcm(engine::DecodeWav(bytes), format);
      case SongFormat::Ogg: return FromPcm(engine::DecodeOgg(bytes), format);
      case SongFormat::Flac: return DecodeFlac(bytes);
      case SongFormat::Mp3: return DecodeMp3(bytes);
      case SongFormat::Unknown: break;
    }
  } catch (const engine::FormatError& e) {
    // Engine faults are rethrown as this module's own error, with the format's name added.
    throw SongImportError(std::string("The ") + FormatName(format) + " file is damaged or cut short (" + e.what() +
                          ").");
  }
  // Reached only for an unknown format, since the other cases return or throw.
  throw SongImportError("The file is not a sound file this game reads (Ogg Vorbis, WAV, FLAC or MP3).");
}

}  // namespace songimport
