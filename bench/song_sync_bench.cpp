// The song as heard and the track, on the real sound backend: each shipped level played to its
// end in real time on OpenAL Soft (a sound card, or without one OpenAL Soft's null or wave
// output: ALSOFT_DRIVERS=null), frames paced at 60 a second with measured frame times, the
// runner on its own (no steering; obstacles are passed through). Budget: under one frame
// between the heard song and the track at the end of every level, with the nudge.
//
// Counters (milliseconds, heard song less track, at the last frame of the level the song is
// heard — the frame that reaches the end stops it, and a song a little shorter than its level
// is over a frame or two before). A frame's track time is compared with the song as heard
// when that frame is shown, read just before the next frame:
//   gap_nudged_ms   the game's runner clock (waits for the song to be heard, then follows it)
//   gap_frame_ms    the same frames stepped by plain frame time from the frame the song was
//                   asked to play, as a runner that never looks at the song would
//   gap_worst_ms    the widest gap of the runner's clock after its first second
//   gap_tail_ms     the mean gap of the runner's clock over the level's last five seconds
//   heard_wall_ms   heard position less wall time since Play, at the end (the device's start
//                   delay and latency), and heard_jitter_ms its spread over the run (steps of
//                   the device's mixing period)
//   latency_ms      the output latency the device reports
// Run one level per process, side by side (each takes the level's length in wall time):
//   build/release/bench/song_sync_bench --benchmark_filter=/1/
#include <benchmark/benchmark.h>  // the harness

#include <algorithm>   // max
#include <atomic>      // unique folder names
#include <chrono>      // wall time, pacing
#include <cmath>       // fabs, sqrt
#include <filesystem>  // the data folder
#include <memory>      // the session
#include <string>      // folder names
#include <thread>      // pacing

#include <unistd.h>  // getpid

#include "bench/support/game_bench_main.h"           // main: the catalogue, the harness
#include "bench/support/game_bench_paths.h"          // where the game is
#include "engine/audio/mixer.h"                      // device facts
#include "game/audio/music_manager.h"                // the song as heard
#include "game/flow/game_manager.h"                  // choosing and starting a level
#include "game/game_session.h"                       // the game in an engine
#include "game/runner/normal_character.h"            // the runner's clock
#include "game/runner/player_manager.h"              // the runner
#include "game/track/game_object_manager.h"          // the level's length
#include "game/track/road_base.h"                    // its last piece

namespace {

using Clock = std::chrono::steady_clock;

// The level's length: the start of its last piece.
double LevelSeconds() {
  GameObjectManager* world = GameObjectManager::ins();
  return world->Road(world->RoadList->size() - 1)->Data()->time / 1000.0;
}

void BM_HeardSongToTrack(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  static std::atomic<int> counter{0};
  const auto data = std::filesystem::temp_directory_path() /
                    ("beatskate-sync-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  for (auto _ : state) {
    std::filesystem::remove_all(data);
    SessionConfig c;
    c.runtime.paths = GameBenchPaths(data);
    c.runtime.audio = engine::AudioOutput::Device;
    auto session = std::make_unique<GameSession>(c);
    engine::Runtime* runtime = &session->Runtime();
    const engine::MixerFacts facts = runtime->AudioMixer()->Facts();
    if (facts.device == "headless" || !session->Load().empty()) {
      state.SkipWithError("no sound device, or the game did not load");
      break;
    }
    session->SetDebug(true, 1, true);  // the runner passes through obstacles
    runtime->Frame(1.0f / 60.0f);
    GameManager::ins()->SelectLevel(level);
    auto* runner = dynamic_cast<NormalCharacter*>(PlayerManager::ins()->currentCharacter());

    GameManager::ins()->GameStart();
    const auto played = Clock::now();
    auto last = played;
    auto due = played;
    double frameTrack = 0, worst = 0, heardWall = 0, sum = 0, sumSq = 0;
    double lastHeard = 0, lastTrack = 0, lastFrameTrack = 0;  // the last frame the song was heard
    double tail = 0;                                           // gaps of the last five seconds
    int tailSamples = 0;
    const double endSpan = LevelSeconds() - 5.0;
    int samples = 0;
    // A frame's track time is meant for the moment the frame is shown, one frame after it was
    // stepped: it is compared with the song as heard then, read just before the next frame.
    double shownTrack = -1, shownFrameTrack = 0;
    while (runner->MoveType == CharacterMoveType::Move) {
      due += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(due);
      const auto now = Clock::now();
      const double heard = MusicManager::ins()->Song().heard;
      const double wall = std::chrono::duration<double>(now - played).count();
      if (heard > 0 && shownTrack >= 0) {  // a song a little shorter than its level is over first
        heardWall = heard - wall;
        sum += heardWall;
        sumSq += heardWall * heardWall;
        ++samples;
        if (shownTrack > 1.0) worst = std::max(worst, std::fabs(heard - shownTrack));
        lastHeard = heard;
        lastTrack = shownTrack;
        lastFrameTrack = shownFrameTrack;
        if (shownTrack > endSpan) {
          tail += heard - shownTrack;
          ++tailSamples;
        }
      }
      const float dt = std::clamp(std::chrono::duration<float>(now - last).count(), 1e-4f, 0.25f);
      last = now;
      runtime->Frame(dt);
      frameTrack += dt;
      // The frame that reaches the end also stops the song: the end is read the frame before.
      if (runner->MoveType != CharacterMoveType::Move) break;
      shownTrack = runner->songClock.Time();
      shownFrameTrack = frameTrack;
    }
    state.counters["gap_nudged_ms"] = 1000.0 * (lastHeard - lastTrack);
    state.counters["gap_frame_ms"] = 1000.0 * (lastHeard - lastFrameTrack);
    state.counters["gap_worst_ms"] = 1000.0 * worst;
    state.counters["gap_tail_ms"] = tailSamples ? 1000.0 * tail / tailSamples : 0;
    state.counters["heard_wall_ms"] = 1000.0 * heardWall;
    const double mean = samples ? sum / samples : 0;
    state.counters["heard_jitter_ms"] = samples ? 1000.0 * std::sqrt(std::max(sumSq / samples - mean * mean, 0.0)) : 0;
    state.counters["latency_ms"] = 1000.0 * facts.outputLatencySeconds;
    session.reset();
    std::filesystem::remove_all(data);
  }
}
BENCHMARK(BM_HeardSongToTrack)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  return RunGameBenchmarks(argc, argv);
}
