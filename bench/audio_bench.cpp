// Sound on the real backend, OpenAL Soft through its "wave" driver (it mixes in real time, one
// period after another, like a sound card, and writes to /dev/null here):
//   BM_OneShotStart   time from PlayOneShot to the device's first mix of the sound, with the
//                     mixing period and the output latency the device reports as counters
//   BM_SongStreamStart  Play of a rendered song: opening its decoder and the first queue
//   BM_SongLoad       making the clip of a rendered song (its header only: songs stream)
// The songs and effects are the ones the build renders into generated-assets.
#include <chrono>      // wall time
#include <cstdlib>     // setenv
#include <filesystem>  // the driver's config, the songs
#include <fstream>     // reading songs, writing the config
#include <iterator>    // istreambuf_iterator
#include <memory>      // the mixer
#include <random>      // spacing the calls
#include <string>      // bytes
#include <thread>      // waiting between calls
#include <unistd.h>    // getpid

#include <benchmark/benchmark.h>  // the harness

#include "engine/audio/audio_clip.h"           // clips
#include "engine/audio/openal/openal_mixer.h"  // the backend

namespace {

using Clock = std::chrono::steady_clock;

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::filesystem::path Generated(const std::string& path) { return std::filesystem::path(BEATSKATE_GENERATED_ASSETS) / path; }

// The one device of the process, opened on the wave driver at first use.
engine::OpenAlMixer* Device() {
  static std::unique_ptr<engine::OpenAlMixer> mixer = [] {
    const auto conf = std::filesystem::temp_directory_path() / ("beatskate-bench-al-" + std::to_string(::getpid()) + ".conf");
    std::ofstream(conf) << "[general]\ndrivers=wave\n[wave]\nfile=/dev/null\n";
    ::setenv("ALSOFT_CONF", conf.string().c_str(), 1);
    std::string reason;
    auto m = engine::OpenAlMixer::Open(&reason);
    std::filesystem::remove(conf);
    return m;
  }();
  return mixer.get();
}

std::shared_ptr<engine::AudioClip> LoadClip(const std::string& path) {
  const std::string bytes = Bytes(Generated(path));
  return bytes.empty() ? nullptr : engine::AudioClip::FromOgg(path, bytes);
}

void BM_OneShotStart(benchmark::State& state) {
  engine::OpenAlMixer* mixer = Device();
  auto clip = LoadClip("Music/SFX/Get.ogg");
  if (!mixer || !clip) {
    state.SkipWithError(!mixer ? "no OpenAL device" : "no rendered Music/SFX/Get.ogg");
    return;
  }
  const engine::SourceId id = mixer->CreateSource();
  const engine::MixerFacts facts = mixer->Facts();
  std::mt19937 gen(1);
  std::uniform_int_distribution<int> gap(0, int(facts.periodSeconds * 1e6));
  double worst = 0;
  std::int64_t withinPeriod = 0;
  for (auto _ : state) {
    std::this_thread::sleep_for(std::chrono::microseconds(gap(gen)));  // a random phase of the period
    const auto t0 = Clock::now();
    mixer->PlayOneShot(id, clip, 1.0f);
    while (mixer->MixedFramesOfNewest(id) == 0 && Clock::now() - t0 < std::chrono::seconds(1))
      std::this_thread::sleep_for(std::chrono::microseconds(20));
    const double took = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(took);
    worst = std::max(worst, took);
    if (took <= facts.periodSeconds) ++withinPeriod;
    mixer->Stop(id);
  }
  mixer->DestroySource(id);
  state.counters["period_ms"] = facts.periodSeconds * 1e3;
  state.counters["latency_ms"] = facts.outputLatencySeconds * 1e3;
  state.counters["latency_reported"] = facts.latencyReported ? 1 : 0;
  state.counters["worst_ms"] = worst * 1e3;
  state.counters["within_period"] = double(withinPeriod) / double(state.iterations());
}
BENCHMARK(BM_OneShotStart)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_SongStreamStart(benchmark::State& state) {
  engine::OpenAlMixer* mixer = Device();
  auto song = LoadClip("Music/BGM/Overdrive.ogg");
  if (!mixer || !song) {
    state.SkipWithError(!mixer ? "no OpenAL device" : "no rendered Music/BGM/Overdrive.ogg");
    return;
  }
  const engine::SourceId id = mixer->CreateSource();
  for (auto _ : state) {
    mixer->Play(id, song, false, 1.0f);
    state.PauseTiming();
    mixer->Stop(id);
    state.ResumeTiming();
  }
  mixer->DestroySource(id);
  state.counters["queued_s"] = engine::OpenAlMixer::StreamBuffers * engine::OpenAlMixer::StreamBufferSeconds;
}
BENCHMARK(BM_SongStreamStart)->Unit(benchmark::kMillisecond);

void BM_SongLoad(benchmark::State& state) {
  const std::string bytes = Bytes(Generated("Music/BGM/Overdrive.ogg"));
  if (bytes.empty()) {
    state.SkipWithError("no rendered Music/BGM/Overdrive.ogg");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(engine::AudioClip::FromOgg("song", bytes));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(BM_SongLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
