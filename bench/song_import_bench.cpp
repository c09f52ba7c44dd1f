// Importing a player's song, on one core: a song of three minutes (our own score of level 2,
// its sections played three times, rendered, cut at 180 s and mixed to one channel) read
// from a file, decoded, analysed, laid out as a level, encoded (or, from Ogg Vorbis, kept as
// it is), played through by the autopilot and installed in a fresh data folder.
// And the page's import of it in steps, the longest step of each stage.
// Budget: the whole import under 2 s (run it as `taskset -c 0 build/release/bench/song_import_bench`).
// The counters give each stage's seconds, from the import's stage lines (reading, decoded,
// analysed, level laid, song encoded or kept, played through by the autopilot, installed).
#include <benchmark/benchmark.h>  // the harness

#include <algorithm>   // min
#include <chrono>      // stage times
#include <cstdint>     // WAV words
#include <filesystem>  // files
#include <fstream>     // the song file
#include <map>         // stage times
#include <string>      // names

#include <unistd.h>  // getpid

#include "bench/support/game_bench_main.h"             // main: the catalogue, the harness
#include "bench/support/game_bench_paths.h"            // where the game is
#include "engine/core/log.h"                           // the trial's game lines kept off the console
#include "game/songimport/desktop/ogg_writer.h"        // the Ogg Vorbis song file
#include "tools/content/score.h"                       // the song
#include "tools/content/synth.h"                       // rendering it
#include "game/songimport/desktop/song_file_import.h"  // under measure
#include "game/songimport/song_import.h"                // ... and in steps

namespace {

const std::filesystem::path kScratch =
    std::filesystem::temp_directory_path() / ("beatskate-import-bench-" + std::to_string(::getpid()));

// Level 2's song, its sections three times over, its first three minutes in one channel.
content::Audio LongSong() {
  content::Score score = content::LoadScore(std::filesystem::path(BEATSKATE_SOURCE_ASSETS) / ".." / "tools" / "scores" / "level2.json");
  const std::vector<content::Section> once = score.sections;
  for (int i = 0; i < 2; ++i) score.sections.insert(score.sections.end(), once.begin(), once.end());
  content::Audio stereo = content::RenderSong(score);
  content::Audio mono;
  mono.rate = stereo.rate;
  mono.channels = 1;
  const std::size_t end = std::min(stereo.samples.size(), std::size_t(180 * stereo.rate * 2));
  for (std::size_t i = 0; i + 1 < end; i += 2)
    mono.samples.push_back(0.5f * (stereo.samples[i] + stereo.samples[i + 1]));
  return mono;
}

void WriteWav(const content::Audio& a, const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary);
  auto put = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(char((v >> (8 * i)) & 0xFF));
  };
  const std::uint32_t data = std::uint32_t(a.samples.size() * 2);
  out << "RIFF";
  put(36 + data, 4);
  out << "WAVEfmt ";
  put(16, 4);
  put(1, 2);
  put(1, 2);
  put(std::uint32_t(a.rate), 4);
  put(std::uint32_t(a.rate * 2), 4);
  put(2, 2);
  put(16, 2);
  out << "data";
  put(data, 4);
  for (float v : a.samples) put(std::uint16_t(std::int16_t(std::max(-1.0f, std::min(1.0f, v)) * 32767.0f)), 2);
}

const std::filesystem::path& SongFile(bool ogg) {
  static const auto files = [] {
    std::filesystem::create_directories(kScratch);
    const content::Audio song = LongSong();
    WriteWav(song, kScratch / "song.wav");
    content::WriteOgg(song, kScratch / "song.ogg");
    return std::pair{kScratch / "song.wav", kScratch / "song.ogg"};
  }();
  return ogg ? files.second : files.first;
}

void BM_ImportSong(benchmark::State& state) {
  const bool ogg = state.range(0) != 0;
  const std::filesystem::path& file = SongFile(ogg);
  const engine::AppPaths paths = GameBenchPaths(kScratch / "data");
  std::map<std::string, double> stages;
  songimport::ImportResult result;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(paths.persistentData);
    songimport::ImportOptions options;
    options.name = "Bench Song";
    auto last = std::chrono::steady_clock::now();
    options.say = [&](const std::string& line) {
      const auto now = std::chrono::steady_clock::now();
      std::string stage = line.substr(0, line.find(' '));
      if (stage.back() == ':') stage.pop_back();
      stages[stage] += std::chrono::duration<double>(now - last).count();
      last = now;
    };
    engine::LogCapture quiet;
    state.ResumeTiming();
    try {
      result = songimport::ImportSong(file, paths, options);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      break;
    }
  }
  for (const auto& [stage, seconds] : stages)
    state.counters[stage] = benchmark::Counter(seconds, benchmark::Counter::kAvgIterations);
  state.counters["song_seconds"] = result.seconds;
  state.counters["pickups"] = double(result.pickups);
  std::filesystem::remove_all(paths.persistentData);
}
BENCHMARK(BM_ImportSong)->Arg(0)->Arg(1)->ArgName("ogg")->Iterations(3)->Unit(benchmark::kMillisecond);

// The page's import of the same song (samples handed over, stored as WAV) a step at a time, as
// the page cuts it (SongImport::RunSlice, here one step a slice): the longest step of each stage
// in milliseconds, the longest a frame of the page can take on it beyond its 25 ms budget.
void BM_ImportSongInSteps(benchmark::State& state) {
  static const content::Audio song = LongSong();
  const engine::AppPaths paths = GameBenchPaths(kScratch / "steps");
  std::map<std::size_t, double> longest;  // by stage
  double steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(paths.persistentData);
    songimport::ImportOptions options;
    options.name = "Bench Song";
    options.storeAsWav = true;
    engine::LogCapture quiet;
    state.ResumeTiming();
    try {
      songimport::SongImport import(song.samples, song.rate, paths, options);
      while (!import.Done()) {
        const std::size_t stage = import.NextStage();
        const auto start = std::chrono::steady_clock::now();
        import.RunSlice([] { return true; });
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        longest[stage] = std::max(longest[stage], ms);
        ++steps;
      }
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      break;
    }
  }
  const auto& names = songimport::SongImport::Stages();
  for (const auto& [stage, ms] : longest) {
    std::string name = "longest_ms " + names[stage];
    state.counters[name] = ms;
  }
  state.counters["steps"] = benchmark::Counter(steps, benchmark::Counter::kAvgIterations);
  std::filesystem::remove_all(paths.persistentData);
}
BENCHMARK(BM_ImportSongInSteps)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const int status = RunGameBenchmarks(argc, argv);
  std::filesystem::remove_all(kScratch);
  return status;
}
