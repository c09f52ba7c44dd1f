// Measures how well the song analysis finds beats and onsets, beside aubio's command-line
// tools on the same audio (when `aubio` is on the PATH). Not a test and not run by the tests:
// scripts/beat-quality builds and runs it.
//   beat_quality [--keep DIR] [--seconds S] CHART_FOLDER...
// A chart folder holds song.ogg, optionally guitar.ogg (mixed in), and notes.mid: its tempo
// map gives the reference beats and its expert guitar notes the reference onsets
// (bench/chart_times.h). Our own songs are scored too, rendered from their scores, and the
// stress set (tools/content/stress_set.h), rendered S seconds long (default 40). Prints:
//  - the charted recordings and our songs, a line each: beat F at the charted level and the
//    best over the metrical levels, onset F, aubio's, and the share of the imported level's
//    pickups within 50 ms of a charted note;
//  - each charted recording scored with the analysis' constants chosen on the other three
//    (game/songimport/analysis_constants.h says what was chosen on what);
//  - the stress set, a line a song and the means by kind;
//  - the same for the stress set's held-back takes (tools/content/stress_set.h's StressTake):
//    other tempi, players, lengths and sample rates, which chose none of the constants, a
//    sweep of four more takes from 0.80 to 1.20 times the tempo, and three fresh takes.
// Scores as tools/content/beat_scores.h counts them. The audio is kept as WAV files in DIR
// (for aubio, and to listen). BEAT_QUALITY_NO_AUBIO=1 leaves aubio out;
// BEAT_QUALITY_DUMP=SONG lists that song's beats with their distance to the nearest reference.
#include <algorithm>   // sort
#include <cmath>       // abs
#include <cstdint>     // WAV fields
#include <cstdio>      // output, aubio
#include <cstdlib>     // options
#include <filesystem>  // folders
#include <fstream>     // files
#include <map>         // means by kind
#include <sstream>     // file bytes
#include <string>      // names
#include <vector>      // times

#include "bench/chart_times.h"
#include "engine/audio/ogg_decode.h"
#include "game/songimport/analysis_constants.h"
#include "game/songimport/song_analysis.h"
#include "tools/content/beat_scores.h"
#include "tools/content/level_writer.h"
#include "tools/content/score.h"
#include "game/songimport/song_level.h"
#include "tools/content/stress_set.h"
#include "tools/content/synth.h"

namespace fs = std::filesystem;
using namespace content;

namespace {

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Song {
  std::string name;
  std::string kind;  // the stress set's kind; empty for the charted and our own songs
  bool charted = false;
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

// aubio's answer for `tool` ("beat" or "onset") on a WAV file, or nothing without aubio.
bool Aubio(const std::string& tool, const fs::path& wav, std::vector<double>& times) {
  const std::string cmd = "aubio " + tool + " '" + wav.string() + "' 2>/dev/null";
  FILE* f = popen(cmd.c_str(), "r");
  if (!f) return false;
  double t;
  while (std::fscanf(f, "%lf", &t) == 1) times.push_back(t);
  return pclose(f) == 0 && !times.empty();
}


std::vector<double> OnsetTimes(const SongAnalysis& a) {
  std::vector<double> t;
  for (const SongOnset& o : a.onsets) t.push_back(o.time);
  return t;
}

// The share of the pickups of the level an import lays from `a` that lie within 50 ms of one
// of `notes`; -1 when no level can be laid.
double PickupsOnNotes(const SongAnalysis& a, const std::vector<double>& notes) {
  try {
    const WrittenLevel level = WriteLevel(PlanSongLevel(a));
    std::size_t pickups = 0, near = 0;
    for (const WrittenCube& c : level.cubes) {
      if (c.type == "dead") continue;
      ++pickups;
      const double t = c.time / 1000.0;
      const auto it = std::lower_bound(notes.begin(), notes.end(), t - 0.05);
      if (it != notes.end() && *it <= t + 0.05) ++near;
    }
    return pickups ? double(near) / double(pickups) : -1;
  } catch (const std::exception&) {
    return -1;
  }
}

struct Result {
  double foundBpm = 0;
  BeatScore beat;
  bool octave = false;
  double onsetF = 0;
  std::size_t onsetsFound = 0;
  double aubioBeatF = -1, aubioOnsetF = -1;
  std::string aubioLevel;
  double pickupsOnNotes = -1;
  std::string refusal;
};

Result Measure(const Song& s, const fs::path& keep, bool pickups) {
  Result r;
  const SongAnalysis a = AnalyseSong(s.mono, s.rate);
  const std::vector<double> onsets = OnsetTimes(a);
  if (const char* dump = std::getenv("BEAT_QUALITY_DUMP"); dump && s.name == dump) {
    for (double b : a.beats) {
      double nearest = 1e9;
      for (double t : s.beats) if (std::abs(t - b) < std::abs(nearest)) nearest = t - b;
      std::printf("beat %.3f  truth %+.3f\n", b, nearest);
    }
  }
  r.foundBpm = a.tempoBpm;
  r.refusal = a.refusal;
  r.beat = ScoreBeats(s.beats, a.beats);
  r.octave = SameTempoOctave(s.beats, a.beats);
  r.onsetF = FMeasure(s.onsets, onsets, kOnsetTolerance);
  r.onsetsFound = onsets.size();
  if (pickups) r.pickupsOnNotes = PickupsOnNotes(a, s.onsets);
  if (!std::getenv("BEAT_QUALITY_NO_AUBIO")) {
    const fs::path wav = keep / (s.name + ".wav");
    WriteWav(wav, s.mono, s.rate);
    std::vector<double> aubioBeats, aubioOnsets;
    if (Aubio("beat", wav, aubioBeats) && Aubio("onset", wav, aubioOnsets)) {
      const BeatScore b = ScoreBeats(s.beats, aubioBeats);
      r.aubioBeatF = b.tappedF;
      r.aubioLevel = b.bestLevel;
      r.aubioOnsetF = FMeasure(s.onsets, aubioOnsets, kOnsetTolerance);
    }
  }
  return r;
}

// Means of a few columns, aubio's over the songs it answered for.
struct Means {
  double sums[6] = {0, 0, 0, 0, 0, 0};
  int count = 0, aubio = 0, octaves = 0, pickups = 0;
  void Add(const Result& r) {
    sums[0] += r.beat.tappedF;
    sums[1] += r.beat.bestF;
    sums[2] += r.onsetF;
    ++count;
    octaves += r.octave;
    if (r.aubioBeatF >= 0) {
      sums[3] += r.aubioBeatF;
      sums[4] += r.aubioOnsetF;
      ++aubio;
    }
    if (r.pickupsOnNotes >= 0) {
      sums[5] += r.pickupsOnNotes;
      ++pickups;
    }
  }
  double Mean(int i) const {
    const int n = i == 3 || i == 4 ? aubio : i == 5 ? pickups : count;
    return n ? sums[i] / n : -1;
  }
};

double RefBpm(const Song& s) { return MedianBpm(s.beats); }

// Each charted recording scored with the constants that score best on the others: the beat
// constants by the others' beat F, the onset constants by their onset F, from a grid about the
// defaults (ties go to the grid point nearest the defaults, listed first).
void LeaveOneOut(const std::vector<const Song*>& charted) {
  if (charted.size() < 2) return;
  const AnalysisConstants defaults;
  // The beat constants' grid: (offBeatShare, backbeatLead), the defaults first.
  std::vector<std::pair<double, double>> beatGrid = {{defaults.offBeatShare, defaults.backbeatLead}};
  for (double share : {0.6, 0.5, 0.7, 0.4, 0.8})
    for (double lead : {0.15, 0.05, 0.3})
      if (share != defaults.offBeatShare || lead != defaults.backbeatLead) beatGrid.push_back({share, lead});
  std::vector<std::pair<float, float>> onsetGrid = {{defaults.onsetMargin, defaults.onsetOffGrid}};
  for (float m : {0.6f, 0.8f, 1.0f})
    for (float g : {1.2f, 1.5f, 1.8f})
      if (m != defaults.onsetMargin || g != defaults.onsetOffGrid) onsetGrid.push_back({m, g});
  const std::size_t n = charted.size();
  std::vector<std::vector<double>> beatF(n), onsetF(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Song& s = *charted[i];
    for (const auto& [share, lead] : beatGrid) {
      AnalysisConstants c = defaults;
      c.offBeatShare = share;
      c.backbeatLead = lead;
      beatF[i].push_back(ScoreBeats(s.beats, AnalyseSongWith(s.mono, s.rate, c).beats).tappedF);
    }
    for (const auto& [margin, offGrid] : onsetGrid) {
      AnalysisConstants c = defaults;
      c.onsetMargin = margin;
      c.onsetOffGrid = offGrid;
      onsetF[i].push_back(FMeasure(s.onsets, OnsetTimes(AnalyseSongWith(s.mono, s.rate, c)), kOnsetTolerance));
    }
  }
  // The grid point best on every song but `held`.
  const auto choose = [&](const std::vector<std::vector<double>>& f, std::size_t held) {
    std::size_t best = 0;
    double bestSum = -1;
    for (std::size_t g = 0; g < f[0].size(); ++g) {
      double sum = 0;
      for (std::size_t i = 0; i < n; ++i)
        if (i != held) sum += f[i][g];
      if (sum > bestSum + 1e-9) {
        bestSum = sum;
        best = g;
      }
    }
    return best;
  };
  std::printf("\nCharted recordings, each with constants chosen on the other %zu (defaults: "
              "off-beat share %.2f, backbeat lead %.2f, onset margin %.2f, off-grid %.2f)\n",
              n - 1, defaults.offBeatShare, defaults.backbeatLead, defaults.onsetMargin,
              defaults.onsetOffGrid);
  std::printf("%-24s %11s %8s %8s %13s %8s %8s\n", "song", "share,lead", "beatF", "held out",
              "margin,grid", "onsetF", "held out");
  double sums[4] = {0, 0, 0, 0};
  for (std::size_t h = 0; h < n; ++h) {
    const std::size_t b = choose(beatF, h), o = choose(onsetF, h);
    std::printf("%-24s %5.2f,%-5.2f %8.3f %8.3f %6.2f,%-6.2f %8.3f %8.3f\n",
                charted[h]->name.c_str(), beatGrid[b].first, beatGrid[b].second, beatF[h][0],
                beatF[h][b], onsetGrid[o].first, onsetGrid[o].second, onsetF[h][0], onsetF[h][o]);
    sums[0] += beatF[h][0];
    sums[1] += beatF[h][b];
    sums[2] += onsetF[h][0];
    sums[3] += onsetF[h][o];
  }
  std::printf("%-24s %11s %8.3f %8.3f %13s %8.3f %8.3f\n", "mean", "", sums[0] / double(n),
              sums[1] / double(n), "", sums[2] / double(n), sums[3] / double(n));
}

Song FromStress(StressSong st, const std::string& suffix) {
  Song s;
  s.name = st.name + suffix;
  s.kind = st.kind;
  s.rate = st.rate;
  s.mono = std::move(st.mono);
  s.beats = std::move(st.beats);
  s.onsets = std::move(st.onsets);
  return s;
}

// The held-back renderings of the stress set, each named with its label after the song's.
struct HeldBackTake {
  const char* label;
  double seconds;
  int rate;
  StressTake take;
};
const HeldBackTake kHeldBack[] = {{" (slow)", 60, 44100, {0.88, 1}}, {" (fast)", 30, 48000, {1.12, 2}}};
// A sweep of tempi, takes and rates held back longer: first scored after the backbeat's
// constant and the octave's rule were chosen (its slow drift at 0.80 times then showed the
// refusal's fault that LocalTempo::clarity mends) ...
const HeldBackTake kSweep[] = {{" x0.80", 40, 22050, {0.80, 3}}, {" x0.94", 40, 32000, {0.94, 4}},
                               {" x1.06", 40, 44100, {1.06, 5}}, {" x1.20", 40, 96000, {1.20, 6}}};
// ... and three more takes, first scored after that mend.
const HeldBackTake kFresh[] = {{" x0.85 90s", 90, 44100, {0.85, 7}}, {" x1.00 t8", 40, 48000, {1.00, 8}},
                               {" x1.15 t9", 40, 22050, {1.15, 9}}};

// The stress songs, a line a song and the means by kind.
void StressTable(const std::string& title, const std::vector<Song>& songs, const fs::path& keep) {
  std::printf("\n%s\n", title.c_str());
  std::printf("%-30s %-10s %6s %6s %6s %6s %-9s %6s %6s %-9s %6s %6s %9s\n", "song", "kind", "bpm",
              "found", "beatF", "bestF", "level", "octave", "aubio", "its level", "onsetF", "aubio",
              "onsets");
  std::map<std::string, Means> kinds;
  Means stress;
  for (const Song& s : songs) {
    const Result r = Measure(s, keep, false);
    std::printf("%-30s %-10s %6.1f %6.1f %6.3f %6.3f %-9s %6s %6.3f %-9s %6.3f %6.3f %4zu/%-4zu %s\n",
                s.name.c_str(), s.kind.c_str(), RefBpm(s), r.foundBpm, r.beat.tappedF,
                r.beat.bestF, r.beat.bestLevel.c_str(), r.octave ? "right" : "WRONG",
                r.aubioBeatF, r.aubioLevel.c_str(), r.onsetF, r.aubioOnsetF, r.onsetsFound,
                s.onsets.size(), r.refusal.c_str());
    kinds[s.kind].Add(r);
    stress.Add(r);
  }
  std::printf("%-30s %-10s %6s %6s %6s %6s %-9s %6s %6s %-9s %6s %6s\n", "by kind", "", "", "",
              "beatF", "bestF", "", "octave", "aubio", "", "onsetF", "aubio");
  for (const auto& [kind, m] : kinds)
    std::printf("%-30s %-10s %6s %6s %6.3f %6.3f %-9s %3d/%-2d %6.3f %-9s %6.3f %6.3f\n", "",
                kind.c_str(), "", "", m.Mean(0), m.Mean(1), "", m.octaves, m.count, m.Mean(3), "",
                m.Mean(2), m.Mean(4));
  std::printf("%-30s %-10s %6s %6s %6.3f %6.3f %-9s %3d/%-2d %6.3f %-9s %6.3f %6.3f\n", "mean", "",
              "", "", stress.Mean(0), stress.Mean(1), "", stress.octaves, stress.count,
              stress.Mean(3), "", stress.Mean(2), stress.Mean(4));
}

}  // namespace

int main(int argc, char** argv) {
  fs::path keep = fs::temp_directory_path() / "beat_quality";
  double stressSeconds = 40;
  std::vector<Song> songs;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--keep" && i + 1 < argc) {
      keep = argv[++i];
      continue;
    }
    if (arg == "--seconds" && i + 1 < argc) {
      stressSeconds = std::atof(argv[++i]);
      continue;
    }
    const fs::path dir = arg;
    Song s;
    s.name = dir.filename().string();
    s.charted = true;
    const engine::Pcm song = engine::DecodeOgg(ReadAll(dir / "song.ogg"));
    s.rate = song.sampleRate;
    s.mono = ToMono(song);
    if (fs::exists(dir / "guitar.ogg")) {
      const std::vector<float> guitar = ToMono(engine::DecodeOgg(ReadAll(dir / "guitar.ogg")));
      if (guitar.size() > s.mono.size()) s.mono.resize(guitar.size(), 0.0f);
      for (std::size_t k = 0; k < guitar.size(); ++k) s.mono[k] = 0.5f * (s.mono[k] + guitar[k]);
    }
    const ChartTimes m = ReadChart(dir / "notes.mid");
    const double length = double(s.mono.size()) / s.rate;
    for (double b : m.beats)
      if (b <= length) s.beats.push_back(b);
    s.onsets = m.onsets;
    songs.push_back(std::move(s));
  }
  for (const Score& score : LoadScores(BEATSKATE_SCORES)) {
    Song s;
    s.name = score.musicName;
    const fs::path ogg = fs::path(BEATSKATE_GENERATED_ASSETS) / "Music" / "BGM" / (score.musicName + ".ogg");
    const engine::Pcm pcm = engine::DecodeOgg(ReadAll(ogg));
    s.rate = pcm.sampleRate;
    s.mono = ToMono(pcm);
    for (double k = 0; k <= score.LengthBeats(); k += 1) s.beats.push_back(k * score.BeatSeconds());
    s.onsets = NoteStarts(score);
    songs.push_back(std::move(s));
  }
  std::vector<Song> stressSongs;
  for (const std::string& name : StressSongNames())
    stressSongs.push_back(FromStress(RenderStressSong(name, stressSeconds), ""));
  fs::create_directories(keep);

  std::printf("Charted recordings and our songs (beat F at the charted level and the best level; "
              "pickups: share within 50 ms of a note)\n");
  std::printf("%-24s %6s %6s %6s %6s %-9s %6s %6s %6s %7s\n", "song", "bpm", "found", "beatF",
              "bestF", "level", "aubio", "onsetF", "aubio", "pickups");
  Means charted, ours;
  for (std::size_t k = 0; k < songs.size(); ++k) {
    const Song& s = songs[k];
    if (!s.kind.empty()) continue;
    const Result r = Measure(s, keep, true);
    std::printf("%-24s %6.1f %6.1f %6.3f %6.3f %-9s %6.3f %6.3f %6.3f %7.3f  %s\n", s.name.c_str(),
                RefBpm(s), r.foundBpm, r.beat.tappedF, r.beat.bestF, r.beat.bestLevel.c_str(),
                r.aubioBeatF, r.onsetF, r.aubioOnsetF, r.pickupsOnNotes, r.refusal.c_str());
    (s.charted ? charted : ours).Add(r);
  }
  for (const auto& [label, m] : {std::pair<const char*, const Means&>{"mean, charted", charted},
                                 std::pair<const char*, const Means&>{"mean, ours", ours}})
    std::printf("%-24s %6s %6s %6.3f %6.3f %-9s %6.3f %6.3f %6.3f %7.3f\n", label, "", "",
                m.Mean(0), m.Mean(1), "", m.Mean(3), m.Mean(2), m.Mean(4), m.Mean(5));

  std::vector<const Song*> chartedSongs;
  for (const Song& s : songs)
    if (s.charted) chartedSongs.push_back(&s);
  LeaveOneOut(chartedSongs);

  StressTable("Stress set (" + std::to_string(int(stressSeconds)) +
                  " s each; octave: the found beats' tempo within 12 % of the tapped)",
              stressSongs, keep);
  // The held-back takes: other tempi, players, lengths and a sample rate the analysis was never
  // tuned on.
  std::vector<Song> heldBack;
  for (const HeldBackTake& h : kHeldBack)
    for (const std::string& name : StressSongNames())
      heldBack.push_back(FromStress(RenderStressSong(name, h.seconds, h.rate, h.take), h.label));
  StressTable("Stress set, held back: each song at 0.88 times its tempo, another take, 60 s at "
              "44.1 kHz, and at 1.12 times, a third take, 30 s at 48 kHz",
              heldBack, keep);
  std::vector<Song> sweep;
  for (const HeldBackTake& h : kSweep)
    for (const std::string& name : StressSongNames())
      sweep.push_back(FromStress(RenderStressSong(name, h.seconds, h.rate, h.take), h.label));
  StressTable("Stress set, swept: each song at 0.80, 0.94, 1.06 and 1.20 times its tempo, takes 3 "
              "to 6, 40 s at 22.05, 32, 44.1 and 96 kHz",
              sweep, keep);
  std::vector<Song> fresh;
  for (const HeldBackTake& h : kFresh)
    for (const std::string& name : StressSongNames())
      fresh.push_back(FromStress(RenderStressSong(name, h.seconds, h.rate, h.take), h.label));
  StressTable("Stress set, fresh: each song at 0.85 times its tempo, take 7, 90 s at 44.1 kHz; at "
              "its tempo, take 8, 40 s at 48 kHz; at 1.15 times, take 9, 40 s at 22.05 kHz",
              fresh, keep);
  return 0;
}
