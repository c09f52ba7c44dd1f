// Measures how well the song analysis finds beats and onsets, beside aubio's command-line
// tools on the same audio (when `aubio` is on the PATH). Not a test and not run by the tests:
// scripts/beat-quality builds and runs it.
//   beat_quality [--keep DIR] CHART_FOLDER...
// A chart folder holds song.ogg, optionally guitar.ogg (mixed in), and notes.mid: its tempo
// map gives the reference beats and its expert guitar notes (MIDI notes 96-100) the reference
// onsets. Our own songs are scored too: rendered from their scores, whose tempo gives the beats
// and whose notes and drum hits give the onsets. Prints one line per song and the means.
// Beats count as found within 70 ms (the first 5 s left out, as beat scores usually do),
// onsets within 50 ms. The mixed audio is kept as WAV files in DIR (for aubio, and to listen).
// BEAT_QUALITY_NO_AUBIO=1 leaves aubio out; BEAT_QUALITY_DUMP=SONG lists that song's beats
// with their distance to the nearest reference beat.
#include <algorithm>   // sort
#include <cmath>       // abs
#include <cstdint>     // MIDI fields
#include <cstdio>      // output, aubio
#include <cstdlib>     // options
#include <filesystem>  // folders
#include <fstream>     // files
#include <map>         // tempo map
#include <sstream>     // file bytes
#include <string>      // names
#include <vector>      // times

#include "engine/audio/ogg_decode.h"
#include "game/songimport/song_analysis.h"
#include "tools/content/score.h"
#include "tools/content/synth.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Song {
  std::string name;
  int rate = 44100;
  std::vector<float> mono;
  std::vector<double> beats, onsets;
};

std::vector<float> ToMono(const engine::Pcm& pcm) {
  std::vector<float> out(pcm.samples.size() / std::size_t(pcm.channels), 0.0f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    float sum = 0;
    for (int c = 0; c < pcm.channels; ++c) sum += pcm.samples[i * std::size_t(pcm.channels) + std::size_t(c)];
    out[i] = sum / (32768.0f * float(pcm.channels));
  }
  return out;
}

// A MIDI file's reference beats (every quarter note of its tempo map, up to its last event)
// and onsets (starts of expert guitar notes, chords counted once).
struct Midi {
  std::vector<double> beats, onsets;
};

uint32_t Be(const std::string& b, std::size_t at, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | uint8_t(b[at + std::size_t(i)]);
  return v;
}

Midi ReadMidi(const fs::path& file) {
  const std::string b = ReadAll(file);
  Midi m;
  if (b.size() < 14 || b.compare(0, 4, "MThd") != 0) return m;
  const int tracks = int(Be(b, 10, 2));
  const int division = int(Be(b, 12, 2));
  std::map<uint64_t, double> tempo{{0, 500000.0}};  // tick -> microseconds per quarter
  std::vector<uint64_t> noteTicks;
  uint64_t lastTick = 0;
  std::size_t at = 8 + Be(b, 4, 4);
  for (int t = 0; t < tracks && at + 8 <= b.size(); ++t) {
    const std::size_t len = Be(b, at + 4, 4);
    std::size_t p = at + 8;
    const std::size_t end = std::min(b.size(), p + len);
    at = p + len;
    uint64_t tick = 0;
    uint8_t status = 0;
    while (p < end) {
      uint32_t delta = 0;
      uint8_t c;
      do {
        c = uint8_t(b[p++]);
        delta = (delta << 7) | (c & 0x7f);
      } while ((c & 0x80) && p < end);
      tick += delta;
      lastTick = std::max(lastTick, tick);
      if (p >= end) break;
      uint8_t s = uint8_t(b[p]);
      if (s & 0x80) ++p; else s = status;
      if (s == 0xff) {
        const uint8_t type = uint8_t(b[p++]);
        uint32_t l = 0;
        do {
          c = uint8_t(b[p++]);
          l = (l << 7) | (c & 0x7f);
        } while (c & 0x80);
        if (type == 0x51 && l == 3) tempo[tick] = double(Be(b, p, 3));
        p += l;
      } else if (s == 0xf0 || s == 0xf7) {
        uint32_t l = 0;
        do {
          c = uint8_t(b[p++]);
          l = (l << 7) | (c & 0x7f);
        } while (c & 0x80);
        p += l;
      } else {
        status = s;
        const int kind = s >> 4;
        const int bytes = (kind == 0xc || kind == 0xd) ? 1 : 2;
        if (kind == 0x9 && p + 1 < end) {
          const int note = uint8_t(b[p]), velocity = uint8_t(b[p + 1]);
          if (velocity > 0 && note >= 96 && note <= 100) noteTicks.push_back(tick);
        }
        p += std::size_t(bytes);
      }
    }
  }
  const auto seconds = [&](uint64_t tick) {
    double s = 0;
    for (auto it = tempo.begin(); it != tempo.end(); ++it) {
      const auto next = std::next(it);
      const uint64_t until = next == tempo.end() || next->first > tick ? tick : next->first;
      if (until > it->first) s += double(until - it->first) * it->second / 1e6 / division;
      if (next == tempo.end() || next->first > tick) break;
    }
    return s;
  };
  for (uint64_t k = 0; k <= lastTick; k += uint64_t(division)) m.beats.push_back(seconds(k));
  std::sort(noteTicks.begin(), noteTicks.end());
  noteTicks.erase(std::unique(noteTicks.begin(), noteTicks.end()), noteTicks.end());
  for (uint64_t k : noteTicks) m.onsets.push_back(seconds(k));
  return m;
}

// F-measure of `found` against `truth`, each matched at most once within `tolerance`.
double FMeasure(std::vector<double> truth, std::vector<double> found, double tolerance,
                double skip = 0) {
  std::erase_if(truth, [&](double t) { return t < skip; });
  std::erase_if(found, [&](double t) { return t < skip; });
  if (truth.empty() && found.empty()) return 1;
  if (truth.empty() || found.empty()) return 0;
  std::sort(truth.begin(), truth.end());
  std::sort(found.begin(), found.end());
  std::size_t hits = 0, j = 0;
  for (double t : truth) {
    while (j < found.size() && found[j] < t - tolerance) ++j;
    if (j < found.size() && std::abs(found[j] - t) <= tolerance) {
      ++hits;
      ++j;
    }
  }
  const double p = double(hits) / double(found.size()), r = double(hits) / double(truth.size());
  return p + r > 0 ? 2 * p * r / (p + r) : 0;
}

void WriteWav(const fs::path& p, const std::vector<float>& mono, int rate) {
  std::ofstream out(p, std::ios::binary);
  const auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  const auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t bytes = uint32_t(mono.size() * 2);
  out.write("RIFF", 4); u32(36 + bytes); out.write("WAVEfmt ", 8);
  u32(16); u16(1); u16(1); u32(uint32_t(rate)); u32(uint32_t(rate * 2)); u16(2); u16(16);
  out.write("data", 4); u32(bytes);
  for (float s : mono) u16(uint16_t(int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
}

// The signed errors of the matches of `found` against `truth` within `tolerance`, in ms:
// their mean and median.
struct Offsets {
  double mean = 0, median = 0;
};

Offsets MatchOffsets(const std::vector<double>& truth, const std::vector<double>& found,
                     double tolerance) {
  std::vector<double> errors;
  std::size_t j = 0;
  for (double t : truth) {
    while (j < found.size() && found[j] < t - tolerance) ++j;
    if (j < found.size() && std::abs(found[j] - t) <= tolerance) {
      errors.push_back(1000 * (found[j] - t));
      ++j;
    }
  }
  Offsets o;
  if (errors.empty()) return o;
  for (double e : errors) o.mean += e;
  o.mean /= double(errors.size());
  std::sort(errors.begin(), errors.end());
  o.median = errors[errors.size() / 2];
  return o;
}

// aubio's answer for `tool` ("beat" or "onset") on a WAV file, or nothing without aubio.
bool Aubio(const std::string& tool, const fs::path& wav, std::vector<double>& times) {
  const std::string cmd = "aubio " + tool + " '" + wav.string() + "' 2>/dev/null";
  FILE* f = popen(cmd.c_str(), "r");
  if (!f) return false;
  double t;
  while (std::fscanf(f, "%lf", &t) == 1) times.push_back(t);
  return pclose(f) == 0 && !times.empty();
}

}  // namespace

int main(int argc, char** argv) {
  fs::path keep = fs::temp_directory_path() / "beat_quality";
  std::vector<Song> songs;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--keep" && i + 1 < argc) {
      keep = argv[++i];
      continue;
    }
    const fs::path dir = arg;
    Song s;
    s.name = dir.filename().string();
    const engine::Pcm song = engine::DecodeOgg(ReadAll(dir / "song.ogg"));
    s.rate = song.sampleRate;
    s.mono = ToMono(song);
    if (fs::exists(dir / "guitar.ogg")) {
      const std::vector<float> guitar = ToMono(engine::DecodeOgg(ReadAll(dir / "guitar.ogg")));
      if (guitar.size() > s.mono.size()) s.mono.resize(guitar.size(), 0.0f);
      for (std::size_t k = 0; k < guitar.size(); ++k) s.mono[k] = 0.5f * (s.mono[k] + guitar[k]);
    }
    const Midi m = ReadMidi(dir / "notes.mid");
    const double length = double(s.mono.size()) / s.rate;
    for (double b : m.beats)
      if (b <= length) s.beats.push_back(b);
    s.onsets = m.onsets;
    songs.push_back(std::move(s));
  }
  for (const content::Score& score : content::LoadScores(BEATSKATE_SCORES)) {
    Song s;
    s.name = score.musicName;
    const fs::path ogg = fs::path(BEATSKATE_GENERATED_ASSETS) / "Music" / "BGM" / (score.musicName + ".ogg");
    const engine::Pcm pcm = engine::DecodeOgg(ReadAll(ogg));
    s.rate = pcm.sampleRate;
    s.mono = ToMono(pcm);
    for (double k = 0; k <= score.LengthBeats(); k += 1) s.beats.push_back(k * score.BeatSeconds());
    s.onsets = content::NoteStarts(score);
    songs.push_back(std::move(s));
  }

  fs::create_directories(keep);
  std::printf("%-24s %7s %7s %8s %8s %8s %8s\n", "song", "bpm", "found", "beatF", "aubio", "onsetF",
              "aubio");
  double sums[4] = {0, 0, 0, 0};
  int counted = 0, aubioCounted = 0;
  for (const Song& s : songs) {
    const SongAnalysis a = AnalyseSong(s.mono, s.rate);
    std::vector<double> onsets;
    for (const SongOnset& o : a.onsets) onsets.push_back(o.time);
    if (const char* dump = std::getenv("BEAT_QUALITY_DUMP"); dump && s.name == dump) {
      for (double b : a.beats) {
        double nearest = 1e9;
        for (double t : s.beats) if (std::abs(t - b) < std::abs(nearest)) nearest = t - b;
        std::printf("beat %.3f  truth %+.3f\n", b, nearest);
      }
    }
    const double beatF = FMeasure(s.beats, a.beats, 0.07, 5.0);
    const double onsetF = FMeasure(s.onsets, onsets, 0.05);
    const fs::path wav = keep / (s.name + ".wav");
    WriteWav(wav, s.mono, s.rate);
    std::vector<double> aubioBeats, aubioOnsets;
    const bool haveAubio = !std::getenv("BEAT_QUALITY_NO_AUBIO") && Aubio("beat", wav, aubioBeats) && Aubio("onset", wav, aubioOnsets);
    const double aubioBeatF = haveAubio ? FMeasure(s.beats, aubioBeats, 0.07, 5.0) : -1;
    const double aubioOnsetF = haveAubio ? FMeasure(s.onsets, aubioOnsets, 0.05) : -1;
    double refBpm = 0;
    if (s.beats.size() > 2) refBpm = 60.0 * double(s.beats.size() - 1) / (s.beats.back() - s.beats.front());
    std::printf("%-24s %7.1f %7.1f %8.3f %8.3f %8.3f %8.3f  %s\n", s.name.c_str(), refBpm,
                a.tempoBpm, beatF, aubioBeatF, onsetF, aubioOnsetF,
                a.refusal.empty() ? "" : a.refusal.c_str());
    const Offsets beatOffset = MatchOffsets(s.beats, a.beats, 0.07);
    const Offsets onsetOffset = MatchOffsets(s.onsets, onsets, 0.05);
    std::printf("%-24s %zu beats (%zu ours, mean %+.1f ms, median %+.1f ms), %zu onsets (%zu ours, "
                "mean %+.1f ms, median %+.1f ms), %zu sections\n",
                "", s.beats.size(), a.beats.size(), beatOffset.mean, beatOffset.median,
                s.onsets.size(), onsets.size(), onsetOffset.mean, onsetOffset.median,
                a.sections.size());
    sums[0] += beatF;
    sums[2] += onsetF;
    ++counted;
    if (haveAubio) {
      sums[1] += aubioBeatF;
      sums[3] += aubioOnsetF;
      ++aubioCounted;
    }
  }
  if (counted)
    std::printf("%-24s %7s %7s %8.3f %8.3f %8.3f %8.3f\n", "mean", "", "", sums[0] / counted,
                aubioCounted ? sums[1] / aubioCounted : -1, sums[2] / counted,
                aubioCounted ? sums[3] / aubioCounted : -1);
  return 0;
}
