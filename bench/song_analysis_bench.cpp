// The song analysis of a three-minute song (the game's three songs, decoded and played one
// after another, mono at 44.1 kHz): how long finding its beats, onsets and sections takes.
// Run on one core: taskset -c 0 build/release/bench/song_analysis_bench
#include <benchmark/benchmark.h>

#include <filesystem>  // song files
#include <fstream>     // reading them
#include <iterator>    // bytes
#include <string>      // names
#include <vector>      // samples

#include "engine/audio/ogg_decode.h"
#include "game/songimport/song_analysis.h"

namespace {

std::vector<float> ThreeMinutes() {
  std::vector<float> mono;
  const char* names[] = {"Sunrise Glide", "Neon Nights", "Overdrive"};
  const std::size_t want = 180 * 44100;
  while (mono.size() < want) {
    for (const char* name : names) {
      const auto file = std::filesystem::path(BEATSKATE_GENERATED_ASSETS) / "Music" / "BGM" /
                        (std::string(name) + ".ogg");
      std::ifstream in(file, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const engine::Pcm pcm = engine::DecodeOgg(bytes);
      for (std::size_t i = 0; i + 1 < pcm.samples.size() && mono.size() < want; i += 2)
        mono.push_back((pcm.samples[i] + pcm.samples[i + 1]) / 65536.0f);
    }
  }
  return mono;
}

void BM_AnalyseThreeMinuteSong(benchmark::State& state) {
  static const std::vector<float> song = ThreeMinutes();
  std::size_t beats = 0;
  for (auto _ : state) {
    const SongAnalysis a = AnalyseSong(song, 44100);
    beats = a.beats.size();
    benchmark::DoNotOptimize(a);
  }
  state.counters["beats"] = double(beats);
}
BENCHMARK(BM_AnalyseThreeMinuteSong)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
