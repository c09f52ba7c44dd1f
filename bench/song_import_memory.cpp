// The memory an import takes: the peak resident memory of the whole `beatskate --import FILE`
// process, run once per file, for a 20-minute song in each format and for hostile files (a
// small FLAC that decodes to hours, an Ogg Vorbis file that claims a billion samples, a 2-hour
// MP3, /dev/zero, a named pipe, rates the game does not play, a 20-minute song at 192 kHz).
// Budget: at most 320 MB for every file. The 20-minute song is level 2's score played over
// and over (our own synthesiser), stereo at 44.1 kHz; the files are made once into DIR and
// kept there. The MP3 files need the `lame` command (Debian's lame package); without it they
// are left out.
//
//   song_import_memory DIR [FILE...]   (default: every file it makes)
#include <fcntl.h>         // the log file
#include <sys/resource.h>  // the child's peak memory
#include <sys/stat.h>      // the named pipe
#include <sys/wait.h>      // waiting for it

#include <FLAC/stream_encoder.h>  // the FLAC files

#include <algorithm>   // clamp
#include <cmath>       // lround
#include <cstdint>     // sample words
#include <cstdio>      // the table
#include <cstdlib>     // system (lame)
#include <filesystem>  // files
#include <fstream>     // writing them
#include <spawn.h>     // the import
#include <string>      // names
#include <vector>      // samples

#include "game/songimport/desktop/ogg_writer.h"  // the Ogg Vorbis files
#include "tools/content/score.h"                 // the song
#include "tools/content/synth.h"                 // rendering it

extern char** environ;

namespace {

namespace fs = std::filesystem;
constexpr int kRate = 44100;
constexpr double kSeconds = 20 * 60;

content::Audio TwentyMinutes() {
  content::Score score = content::LoadScore(fs::path(BEATSKATE_SCORES) / "level2.json");
  const std::vector<content::Section> once = score.sections;
  content::Audio song = content::RenderSong(score, kRate);
  const std::size_t length = std::size_t(kSeconds * kRate) * 2;
  const std::vector<float> one = song.samples;
  while (song.samples.size() < length) song.samples.insert(song.samples.end(), one.begin(), one.end());
  song.samples.resize(length);
  return song;
}

void PutLe(std::ofstream& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(char((v >> (8 * i)) & 0xFF));
}

// 16-bit WAV of `a`, each frame written `repeat` times (a rate `repeat` times higher);
// `dataSize` 0: the real size.
void WriteWav(const content::Audio& a, const fs::path& file, int rate, int repeat = 1, std::uint32_t dataSize = 0) {
  std::ofstream out(file, std::ios::binary);
  const std::uint32_t data = dataSize ? dataSize : std::uint32_t(a.samples.size() * 2 * std::size_t(repeat));
  out << "RIFF";
  PutLe(out, 36 + data, 4);
  out << "WAVEfmt ";
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);
  PutLe(out, std::uint32_t(a.channels), 2);
  PutLe(out, std::uint32_t(rate), 4);
  PutLe(out, std::uint32_t(rate * a.channels * 2), 4);
  PutLe(out, std::uint32_t(a.channels * 2), 2);
  PutLe(out, 16, 2);
  out << "data";
  PutLe(out, data, 4);
  std::vector<char> frame(std::size_t(a.channels) * 2);
  for (std::size_t f = 0; f + std::size_t(a.channels) <= a.samples.size(); f += std::size_t(a.channels)) {
    for (int c = 0; c < a.channels; ++c) {
      const auto s = std::uint16_t(std::int16_t(std::lround(std::clamp(a.samples[f + std::size_t(c)], -1.0f, 1.0f) * 32767.0f)));
      frame[std::size_t(c) * 2] = char(s & 0xFF);
      frame[std::size_t(c) * 2 + 1] = char(s >> 8);
    }
    for (int r = 0; r < repeat; ++r) out.write(frame.data(), std::streamsize(frame.size()));
  }
}

// FLAC of `frames` frames: the song's samples, or with `constant` a constant value throughout.
void WriteFlac(const content::Audio& a, const fs::path& file, std::uint64_t frames, bool constant) {
  FLAC__StreamEncoder* enc = FLAC__stream_encoder_new();
  FLAC__stream_encoder_set_channels(enc, unsigned(a.channels));
  FLAC__stream_encoder_set_bits_per_sample(enc, 16);
  FLAC__stream_encoder_set_sample_rate(enc, unsigned(kRate));
  FLAC__stream_encoder_set_compression_level(enc, 5);
  FLAC__stream_encoder_init_file(enc, file.c_str(), nullptr, nullptr);
  constexpr std::size_t kBlock = 1 << 16;
  std::vector<FLAC__int32> block(kBlock * std::size_t(a.channels), 1000);
  for (std::uint64_t at = 0; at < frames; at += kBlock) {
    const std::size_t n = std::size_t(std::min<std::uint64_t>(kBlock, frames - at));
    if (!constant)
      for (std::size_t i = 0; i < n * std::size_t(a.channels); ++i)
        block[i] = std::lround(std::clamp(a.samples[std::size_t(at) * std::size_t(a.channels) + i], -1.0f, 1.0f) * 32767.0f);
    FLAC__stream_encoder_process_interleaved(enc, block.data(), unsigned(n));
  }
  FLAC__stream_encoder_finish(enc);
  FLAC__stream_encoder_delete(enc);
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::uint32_t OggCrc(const std::string& page) {
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < page.size(); ++i) {
    crc ^= std::uint32_t((i >= 22 && i < 26) ? 0 : std::uint8_t(page[i])) << 24;
    for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

// The Ogg file with its last page's sample position set to `granule`.
void ClaimLength(const fs::path& from, const fs::path& to, std::uint64_t granule) {
  std::string bytes = ReadAll(from);
  std::size_t at = 0, last = 0;
  while (at + 27 <= bytes.size()) {
    last = at;
    std::size_t length = 27 + std::uint8_t(bytes[at + 26]);
    for (std::size_t i = 0; i < std::uint8_t(bytes[at + 26]); ++i) length += std::uint8_t(bytes[at + 27 + i]);
    at += length;
  }
  std::string page = bytes.substr(last);
  for (int i = 0; i < 8; ++i) page[std::size_t(6 + i)] = char((granule >> (8 * i)) & 0xFF);
  const std::uint32_t crc = OggCrc(page);
  for (int i = 0; i < 4; ++i) page[std::size_t(22 + i)] = char((crc >> (8 * i)) & 0xFF);
  std::ofstream(to, std::ios::binary) << bytes.substr(0, last) << page;
}

content::Audio Cut(const content::Audio& a, double seconds) {
  content::Audio out = a;
  out.samples.resize(std::min(out.samples.size(), std::size_t(seconds * a.rate) * std::size_t(a.channels)));
  return out;
}

void Make(const fs::path& dir) {
  fs::create_directories(dir);
  if (fs::exists(dir / ".made")) return;
  std::printf("making the files in %s ...\n", dir.c_str());
  std::fflush(stdout);
  const content::Audio song = TwentyMinutes();
  WriteWav(song, dir / "20min.wav", kRate);
  WriteFlac(song, dir / "20min.flac", std::uint64_t(kSeconds * kRate), false);
  content::WriteOgg(song, dir / "20min.ogg");
  const content::Audio short30 = Cut(song, 30);
  content::WriteOgg(short30, dir / "30s.ogg");
  ClaimLength(dir / "30s.ogg", dir / "claims-1e9-samples.ogg", 1000000000ull);
  WriteFlac(song, dir / "198min-constant.flac", std::uint64_t(198 * 60.0 * kRate), true);
  // The same with no length in its stream facts, as a FLAC written on the fly.
  std::string flac = ReadAll(dir / "198min-constant.flac");
  flac[21] = char(std::uint8_t(flac[21]) & 0xF0);
  for (int i = 22; i < 26; ++i) flac[std::size_t(i)] = 0;
  std::ofstream(dir / "198min-constant-no-length.flac", std::ios::binary) << flac;
  WriteWav(Cut(song, 25), dir / "streamed-30s.wav", kRate, 1, 0xFFFFFFFF);
  content::Audio low = Cut(song, 25);
  WriteWav(low, dir / "rate-100.wav", 100);
  WriteWav(Cut(song, 1), dir / "rate-384000.wav", 384000);
  WriteWav(song, dir / "20min-192k.wav", 192000, 4);
  if (std::system("command -v lame >/dev/null") == 0) {
    std::system(("lame --quiet -b 192 '" + (dir / "20min.wav").string() + "' '" + (dir / "20min.mp3").string() + "'").c_str());
    std::ofstream two(dir / "2h.mp3", std::ios::binary);
    const std::string mp3 = ReadAll(dir / "20min.mp3");
    for (int i = 0; i < 6; ++i) two << mp3;
  }
  ::mkfifo((dir / "pipe.wav").c_str(), 0600);
  std::ofstream(dir / ".made") << "";
}

// Runs the import of `file` and reports its peak memory.
void Measure(const std::string& program, const fs::path& file, const fs::path& data) {
  fs::remove_all(data);
  const fs::path log = data.string() + ".log";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<std::string> args = {program, "--import", file.string(), "--name", "Memory", "--data-dir", data.string()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
    std::printf("%-34s could not start %s\n", file.filename().c_str(), program.c_str());
    return;
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  std::string last, line;
  std::ifstream said(log);
  while (std::getline(said, line))
    if (!line.empty() && line[0] != ' ') last = line;
  const std::string end = WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status))
                                             : "killed by signal " + std::to_string(WTERMSIG(status));
  std::printf("%-32s %7.1f MB peak  %-7s %s\n", file.filename().c_str(), double(usage.ru_maxrss) / 1024.0, end.c_str(),
              last.c_str());
  std::fflush(stdout);
  fs::remove_all(data);
  fs::remove(log);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: song_import_memory DIR [FILE...]\n");
    return 2;
  }
  const fs::path dir = argv[1];
  // Made in a process of its own: a child's peak counts the memory of the process it came from.
  if (const pid_t maker = ::fork(); maker == 0) {
    Make(dir);
    std::_Exit(0);
  } else {
    ::waitpid(maker, nullptr, 0);
  }
  std::vector<fs::path> files;
  for (int i = 2; i < argc; ++i) files.emplace_back(argv[i]);
  if (files.empty()) {
    for (const char* name : {"20min.wav", "20min.flac", "20min.ogg", "20min.mp3", "20min-192k.wav", "198min-constant.flac",
                             "198min-constant-no-length.flac", "claims-1e9-samples.ogg", "2h.mp3", "streamed-30s.wav",
                             "rate-100.wav", "rate-384000.wav", "pipe.wav"})
      if (fs::exists(dir / name) || fs::is_fifo(dir / name)) files.push_back(dir / name);
    files.emplace_back("/dev/zero");
  }
  std::printf("peak resident memory of `beatskate --import FILE` (budget: 320 MB)\n");
  for (const fs::path& f : files) Measure(BEATSKATE_PROGRAM, f, dir / "data");
  return 0;
}
