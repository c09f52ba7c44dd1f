/*
 * Turns interleaved float samples into an Ogg Vorbis file, reading them in place and encoding a
 * chunk at a time. Samples pass through libvorbis's analysis into blocks, then packets, which
 * libogg gathers into pages for the file. The three header packets must go first, and the end must
 * be signalled before the last blocks come out. Failures raise std::runtime_error, with the
 * encoder state and the file released by their holders.
 */
#include "game/songimport/desktop/ogg_writer.h"

#include <algorithm>  // min
#include <cstdio>     // FILE
#include <memory>     // FILE holder
#include <stdexcept>  // failures
#include <vorbis/vorbisenc.h>

namespace content {
namespace {

struct Encoder {
  vorbis_info info{};
  vorbis_comment comment{};
  vorbis_dsp_state dsp{};
  vorbis_block block{};
  ogg_stream_state stream{};
  // True once dsp, block and stream are initialised; until then the destructor clears only comment
  // and info.
  bool analysing = false;
  Encoder() {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  ~Encoder() {
    if (analysing) {
      ogg_stream_clear(&stream);
      vorbis_block_clear(&block);
      vorbis_dsp_clear(&dsp);
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
};

void WritePage(const ogg_page& page, FILE* out, const std::filesystem::path& file) {
  if (std::fwrite(page.header, 1, std::size_t(page.header_len), out) != std::size_t(page.header_len) ||
      std::fwrite(page.body, 1, std::size_t(page.body_len), out) != std::size_t(page.body_len))
    throw std::runtime_error(file.string() + ": write failed");
}

}  // namespace

void WriteOgg(std::span<const float> samples, int channels, int rate, const std::filesystem::path& file, float quality,
              const std::function<void(double)>& progress) {
  Encoder enc;
  if (channels <= 0 || vorbis_encode_init_vbr(&enc.info, channels, rate, quality) != 0)
    throw std::runtime_error(file.string() + ": the encoder refused the format");
  vorbis_comment_add_tag(&enc.comment, "ENCODER", "beatskate render_songs");
  vorbis_analysis_init(&enc.dsp, &enc.info);
  vorbis_block_init(&enc.dsp, &enc.block);
  ogg_stream_init(&enc.stream, 0x42534b54);  // a fixed serial keeps the output reproducible
  enc.analysing = true;

  // Opened only after the encoder accepts the format, so a refusal leaves an existing file
  // untouched.
  std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(file.string().c_str(), "wb"), &std::fclose);
  if (!out) throw std::runtime_error(file.string() + ": cannot be written");

  ogg_packet header, commentPacket, codePacket;
  vorbis_analysis_headerout(&enc.dsp, &enc.comment, &header, &commentPacket, &codePacket);
  ogg_stream_packetin(&enc.stream, &header);
  ogg_stream_packetin(&enc.stream, &commentPacket);
  ogg_stream_packetin(&enc.stream, &codePacket);
  // Flushing ends the header pages here, since Vorbis audio must start on a fresh page.
  ogg_page page;
  while (ogg_stream_flush(&enc.stream, &page) != 0) WritePage(page, out.get(), file);

  // Whole frames only: 10001 stereo samples give 5000 frames, taken as 4096, then 904, then an
  // empty pass that ends the stream.
  const std::size_t frames = samples.size() / std::size_t(channels);
  const std::size_t chunk = 4096;
  bool eos = false;
  for (std::size_t at = 0; !eos;) {
    std::size_t n = std::min(chunk, frames - at);
    if (n == 0) {
      // Zero samples tells libvorbis the input is over, so it releases its remaining blocks. Empty
      // input comes straight here, without a progress call.
      vorbis_analysis_wrote(&enc.dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&enc.dsp, int(n));
      for (std::size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c)
          buffer[c][i] = samples[(at + i) * std::size_t(channels) + std::size_t(c)];
      vorbis_analysis_wrote(&enc.dsp, int(n));
      at += n;
      if (progress) progress(double(at) / double(frames));
    }
    while (vorbis_analysis_blockout(&enc.dsp, &enc.block) == 1) {
      vorbis_analysis(&enc.block, nullptr);
      vorbis_bitrate_addblock(&enc.block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&enc.dsp, &packet)) {
        ogg_stream_packetin(&enc.stream, &packet);
        while (ogg_stream_pageout(&enc.stream, &page) != 0) {
          WritePage(page, out.get(), file);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
    if (n == 0 && !eos) {
      // Everything is handed over; flush what the stream still holds.
      while (ogg_stream_flush(&enc.stream, &page) != 0) WritePage(page, out.get(), file);
      eos = true;
    }
  }
  // Buffered bytes may fail only now; fclose in the holder could not raise that.
  if (std::fflush(out.get()) != 0) throw std::runtime_error(file.string() + ": write failed");
}

}  // namespace content
