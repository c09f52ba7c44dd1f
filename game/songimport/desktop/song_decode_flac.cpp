// FLAC for the import, through libFLAC's stream decoder reading from the source. The stream's
// facts (rate, channels, bits, its length when it tells it) are read first and checked before
// a frame is decoded; frames are mixed into the sink as they come, and a frame past the length
// limit stops the decoder (a small file of constant frames can decode to hours).
#include <FLAC/stream_decoder.h>  // the decoder

#include <exception>  // a fault raised in a callback, kept until the decoder returns
#include <memory>     // the decoder's holder
#include <optional>   // the sink, once the facts are known

#include "game/songimport/desktop/mono_sink.h"      // the samples kept
#include "game/songimport/desktop/song_decoders.h"  // the contract

namespace songimport {
namespace {

struct FlacRead {
  SongSource* source = nullptr;
  int rate = 0, channels = 0, bits = 0;
  std::uint64_t total = 0;  // frames the stream says it holds (0: not said)
  bool damaged = false;
  std::optional<MonoSink> sink;
  std::exception_ptr fault;  // raised by the sink inside a callback
};

FLAC__StreamDecoderReadStatus FlacReadBytes(const FLAC__StreamDecoder*, FLAC__byte buffer[], size_t* bytes, void* data) {
  auto* r = static_cast<FlacRead*>(data);
  try {
    *bytes = r->source->Read(buffer, *bytes);
  } catch (...) {
    r->fault = std::current_exception();
    *bytes = 0;
    return FLAC__STREAM_DECODER_READ_STATUS_ABORT;
  }
  return *bytes == 0 ? FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM : FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
}

FLAC__StreamDecoderWriteStatus FlacWrite(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                         const FLAC__int32* const buffer[], void* data) {
  auto* r = static_cast<FlacRead*>(data);
  const int channels = int(frame->header.channels);
  const int bits = int(frame->header.bits_per_sample);
  if (!r->sink || channels <= 0 || bits < 4 || bits > 32 || int(frame->header.sample_rate) != r->rate) {
    r->damaged = true;
    return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
  }
  const float scale = float(1.0 / double(std::uint64_t(1) << (bits - 1)) / channels);
  try {
    for (unsigned i = 0; i < frame->header.blocksize; ++i) {
      float sum = 0;
      for (int c = 0; c < channels; ++c) sum += float(buffer[c][i]);
      r->sink->Add(sum * scale);
    }
  } catch (...) {
    r->fault = std::current_exception();
    return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
  }
  return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void FlacMetadata(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* m, void* data) {
  auto* r = static_cast<FlacRead*>(data);
  if (m->type != FLAC__METADATA_TYPE_STREAMINFO) return;
  r->rate = int(m->data.stream_info.sample_rate);
  r->channels = int(m->data.stream_info.channels);
  r->bits = int(m->data.stream_info.bits_per_sample);
  r->total = m->data.stream_info.total_samples;
}

void FlacError(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void* data) {
  static_cast<FlacRead*>(data)->damaged = true;
}

[[noreturn]] void Damaged() { throw SongImportError("The FLAC file is damaged or cut short."); }

}  // namespace

DecodedSong DecodeFlacSong(SongSource& source, const DecodeLimits& limits) {
  std::unique_ptr<FLAC__StreamDecoder, void (*)(FLAC__StreamDecoder*)> dec(FLAC__stream_decoder_new(),
                                                                          &FLAC__stream_decoder_delete);
  if (!dec) throw std::bad_alloc();
  FlacRead r;
  r.source = &source;
  if (FLAC__stream_decoder_init_stream(dec.get(), &FlacReadBytes, nullptr, nullptr, nullptr, nullptr, &FlacWrite,
                                       &FlacMetadata, &FlacError, &r) != FLAC__STREAM_DECODER_INIT_STATUS_OK)
    throw SongImportError("The FLAC decoder could not be started.");
  const bool facts = FLAC__stream_decoder_process_until_end_of_metadata(dec.get());
  if (r.fault) std::rethrow_exception(r.fault);
  if (!facts || r.damaged || r.rate <= 0 || r.channels <= 0) Damaged();
  r.sink.emplace("FLAC", r.rate, limits.longestSeconds);  // the rate, before a frame is decoded
  r.sink->CheckLength(r.total);
  // The most a song of the limit's length can take: every sample stored as it is (FLAC's
  // fallback for sound it cannot pack), with room for frame headers; the pictures and tags
  // read so far come on top.
  const double perSecond = double(r.rate) * r.channels * (r.bits + 7) / 8;
  CheckFileSize(source, source.Tell() + std::uint64_t(limits.longestSeconds * perSecond * 1.05) + (1u << 16), "FLAC",
                limits);
  const bool ok = FLAC__stream_decoder_process_until_end_of_stream(dec.get());
  if (r.fault) std::rethrow_exception(r.fault);
  if (!ok || r.damaged || (r.total > 0 && r.sink->Frames() < r.total)) Damaged();
  DecodedSong song;
  song.format = SongFormat::Flac;
  song.fileRate = r.rate;
  song.sampleRate = r.sink->Rate();
  song.channels = r.channels;
  song.mono = r.sink->Take();
  return song;
}

}  // namespace songimport
