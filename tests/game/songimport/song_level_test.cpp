// The level laid along a song's analysis: the writer's rules hold for songs of any tempo,
// pickups sit on strong onsets near beats with lanes that follow the pitch, obstacles come only
// in loud sections, themes change and speed-ups come at section changes, the last piece starts
// on the last beat; and the autopilot wins such a level with every pickup in the trial run.
#include <gtest/gtest.h>

#include <algorithm>   // min_element
#include <cstdint>     // digests
#include <cmath>       // sin, fabs
#include <filesystem>  // the trial's folder
#include <set>         // palettes picked
#include <unistd.h>    // getpid

#include "game/songimport/level_checker.h"
#include "game/songimport/desktop/ogg_writer.h"
#include "game/songimport/song_level.h"
#include "game/songimport/song_library.h"
#include "game/runner/feet_model.h"
#include "game/runner/sway_plan.h"
#include "game/songimport/difficulty_tuning.h"
#include "game/songimport/song_trial.h"

using namespace content;

namespace {

struct Part {
  double seconds;
  float loudness;
};

// An analysis as a steady song would give: beats at `bpm` (swaying by `drift` of a beat), an
// onset on every beat (strong on even beats, weak on odd ones) and one between them, the pitch
// rising and falling over eight beats, and the sections given.
SongAnalysis MakeSong(double bpm, const std::vector<Part>& parts, double drift = 0) {
  SongAnalysis a;
  for (const Part& p : parts) {
    a.sections.push_back({a.duration, a.duration + p.seconds, p.loudness, 0.5f});
    a.duration += p.seconds;
  }
  a.tempoBpm = bpm;
  const double beat = 60.0 / bpm;
  for (int i = 0;; ++i) {
    const double t = 0.2 + i * beat + drift * beat * std::sin(i * 0.1);
    if (t > a.duration - 0.1) break;
    a.beats.push_back(t);
    const float pitch = float(0.5 + 0.4 * std::sin(i * 3.14159 / 4));
    a.onsets.push_back({t + 0.01, i % 2 ? 0.3f : 0.9f, pitch});
    a.onsets.push_back({t + beat / 2, 0.1f, 0.5f});
  }
  return a;
}

double NearestBeatGap(const SongAnalysis& a, double ms) {
  double best = 1e9;
  for (double b : a.beats) best = std::min(best, std::fabs(b * 1000.0 - ms));
  return best;
}

}  // namespace

TEST(SongLevel, KeepsTheWritersRulesAtEveryTempo) {
  struct Case {
    double bpm;
    double drift;
    std::vector<Part> parts;
  };
  const std::vector<Case> cases = {
      {120, 0, {{30, 0.3f}, {60, 0.9f}, {30, 0.4f}}},
      {72, 0.05, {{40, 0.8f}, {40, 0.2f}}},
      {174, 0.03, {{20, 0.2f}, {45, 1.0f}, {10, 0.6f}, {45, 0.9f}}},
      {95, 0, {{25, 0.5f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.bpm)) + " bpm");
    const SongAnalysis song = MakeSong(c.bpm, c.parts, c.drift);
    const LevelPlan plan = PlanSongLevel(song);
    const WrittenLevel level = WriteLevel(plan);
    const double end = level.pieces.back().time / 1000.0;
    EXPECT_EQ(CheckLevel(level, end, plan.speed), std::vector<std::string>{});
    EXPECT_NEAR(end, song.beats.back(), 0.001) << "the last piece starts on the last beat";
    std::size_t pickups = 0;
    for (const WrittenCube& cube : level.cubes) {
      if (cube.type == "dead") continue;
      ++pickups;
      EXPECT_LT(NearestBeatGap(song, cube.time), 60.0 / c.bpm * 1000.0 * 0.125 + 1) << "at " << cube.time;
    }
    EXPECT_GT(pickups, song.beats.size() / 4) << "most strong onsets get a pickup";
  }
}

TEST(SongLevel, FollowsTheSongsSectionsAndPitch) {
  const SongAnalysis song = MakeSong(120, {{30, 0.2f}, {40, 1.0f}, {30, 0.1f}});
  const LevelPlan plan = PlanSongLevel(song);
  const WrittenLevel level = WriteLevel(plan);
  const int first = 4 * SongPalette(song, 3);  // the song's palette's first theme
  auto sectionAt = [&](double ms) { return ms < 30000 - 300 ? 0 : ms < 70000 - 300 ? 1 : 2; };
  int speedups = 0;
  for (const RoadInfo& p : level.pieces) {
    if (p.time + 300 < 30000 || p.time > 30300) {
      EXPECT_EQ(p.color, first + sectionAt(p.time)) << "piece at " << p.time;
    }
    if (p.speedup) {
      ++speedups;
      EXPECT_NEAR(p.time, 30000, 300) << "the speed-up starts the louder section";
    }
  }
  EXPECT_EQ(speedups, 1);
  for (const WrittenCube& cube : level.cubes)
    if (cube.type == "dead") {
      EXPECT_EQ(sectionAt(cube.time), 1) << "obstacles only where it is loud: " << cube.time;
    }
  // Lanes rise and fall with the pitch: compare each step between consecutive pickups.
  int agree = 0, disagree = 0;
  const WrittenCube* prev = nullptr;
  for (const WrittenCube& cube : level.cubes) {
    if (cube.type == "dead") continue;
    if (prev) {
      const auto pitchAt = [&](double ms) {
        const SongOnset* best = &song.onsets.front();
        for (const SongOnset& o : song.onsets)
          if (std::fabs(o.time * 1000 - ms) < std::fabs(best->time * 1000 - ms)) best = &o;
        return best->pitch;
      };
      const double lane = cube.location - prev->location;
      const double rise = pitchAt(cube.time) - pitchAt(prev->time);
      if (std::fabs(lane) > 1e-9 && std::fabs(rise) > 0.05) ((lane > 0) == (rise > 0) ? agree : disagree)++;
    }
    prev = &cube;
  }
  EXPECT_GT(agree, 4 * disagree) << agree << " steps agree with the pitch, " << disagree << " do not";
}

// The shaped pieces between the straights turn left and right by turns, so the track winds
// instead of circling; a loud song gets its one flight off a ramp or its dip.
TEST(SongLevel, ItsArcsTurnLeftAndRightByTurns) {
  const LevelPlan plan = PlanSongLevel(MakeSong(120, {{30, 0.3f}, {60, 0.9f}, {30, 0.4f}}));
  int arcs = 0, flown = 0;
  float lastTurn = 0;
  for (const PlannedPiece& p : plan.pieces) {
    const PieceKind* kind = FindPieceKind(p.kind);
    ASSERT_NE(kind, nullptr) << p.kind;
    if (kind->motion == PieceMotion::Ramp || kind->motion == PieceMotion::Dip) ++flown;
    if (kind->motion != PieceMotion::Arc) continue;
    if (arcs++ > 0) {
      EXPECT_NE(kind->euler > 0, lastTurn > 0) << p.kind << " turns as the arc before it";
    }
    lastTurn = kind->euler;
  }
  EXPECT_GT(arcs, 3);
  EXPECT_EQ(flown, 1);
}

TEST(SongLevel, ALoudStartKeepsItsFirstSecondsFreeOfObstacles) {
  const WrittenLevel level = WriteLevel(PlanSongLevel(MakeSong(120, {{40, 1.0f}})));
  double first = 1e18;
  int obstacles = 0;
  for (const WrittenCube& cube : level.cubes)
    if (cube.type == "dead") first = std::min(first, cube.time), ++obstacles;
  EXPECT_GT(obstacles, 5) << "the loud song still has obstacles";
  EXPECT_GE(first, 8000) << "the first obstacle comes once the player has found the song's feel";
}

TEST(SongLevel, TooFewBeatsAreRefused) {
  SongAnalysis song = MakeSong(120, {{10, 0.5f}});
  EXPECT_THROW(PlanSongLevel(song), LevelError);
}

TEST(SongLevel, TheAutopilotWinsItInTheTrialRun) {
  const SongAnalysis song = MakeSong(132, {{15, 0.3f}, {25, 1.0f}});
  WrittenLevel level = WriteLevel(PlanSongLevel(song));
  const auto folder = std::filesystem::temp_directory_path() / ("beatskate-trial-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "Music" / "BGM");
  const std::vector<float> quiet(8000, 0.0f);
  WriteOgg(quiet, 1, 8000, folder / "Music" / "BGM" / "Trial.ogg");
  songimport::TrialSetup setup;
  setup.paths.assets = BEATSKATE_SOURCE_ASSETS;
  setup.paths.generatedAssets = BEATSKATE_GENERATED_ASSETS;
  setup.paths.streamingAssets = setup.paths.assets / "streaming";
  setup.folder = folder;
  setup.paths.persistentData = folder;
  songimport::SongLibrary library(setup.paths);
  setup.listing = songimport::SongLibrary::ListingCsv(library.ListingWith("Trial", &setup.level));
  setup.roadFile = "Trial road.csv";
  setup.cubeFile = "Trial.csv";
  const songimport::TrialResult r = songimport::PlayThrough(level, setup);
  std::filesystem::remove_all(folder);
  EXPECT_TRUE(r.won) << r.reason;
  EXPECT_EQ(r.report.level, 4);
  EXPECT_EQ(r.report.result, "win");
  EXPECT_EQ(r.report.pickups, r.report.totalPickups);
  EXPECT_GT(r.report.totalPickups, 30);
  EXPECT_EQ(r.mends, 0) << "a level the writer lays needs no mending";
}

namespace song_level_difficulty {

using songimport::SongDifficulty;

// FNV-1a over the level's two tables as written.
uint64_t TablesDigest(const WrittenLevel& level) {
  uint64_t h = 1469598103934665603ull;
  for (char c : level.RoadCsv() + "|" + level.CubeCsv()) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

struct Counts {
  std::size_t pickups = 0, obstacles = 0;
  float fastestSway = 0;
  double shortestPickupGapMs = 1e18;
  double meanObstacleGap = 0;  // from the body, world units
};

Counts CountsOf(const WrittenLevel& level) {
  Counts c;
  SwayPlan plan;
  double last = -1e18;
  for (const WrittenCube& cube : level.cubes) {
    if (cube.type == "dead") continue;
    ++c.pickups;
    c.shortestPickupGapMs = std::min(c.shortestPickupGapMs, cube.time - last);
    last = cube.time;
    plan.AddPickup(float(cube.time / 1000.0), FeetModel::LateralOf(float(cube.location)));
  }
  for (const WrittenCube& cube : level.cubes) {
    if (cube.type != "dead") continue;
    ++c.obstacles;
    c.meanObstacleGap += std::fabs(FeetModel::BodyOffset(plan.SwayAt(float(cube.time / 1000.0))) -
                                   FeetModel::LateralOf(float(cube.location)));
  }
  if (c.obstacles) c.meanObstacleGap /= double(c.obstacles);
  c.fastestSway = plan.FastestRate();
  return c;
}

// `palettes` 1: every song in the first palette's themes, as before songs picked their own.
WrittenLevel LaidAt(const SongAnalysis& song, SongDifficulty d, int palettes = SongLevelOptions().palettes) {
  SongLevelOptions options;
  options.tuning = songimport::TuningFor(d);
  options.palettes = palettes;
  return WriteLevel(PlanSongLevel(song, options));
}

struct DifficultySong {
  const char* name;
  double bpm, drift;
  std::vector<Part> parts;
  uint64_t normalDigest;  // the level Normal lays, as it was laid before there was a choice
};

const std::vector<DifficultySong>& DifficultySongs() {
  static const std::vector<DifficultySong> songs = {
      {"steady 120", 120, 0, {{30, 0.3f}, {60, 0.9f}, {30, 0.4f}}, 0xa7d0dacfa7c1757dull},
      {"slow and swaying 72", 72, 0.05, {{40, 0.8f}, {40, 0.2f}}, 0xa85dd85449249bd5ull},
      {"fast 174", 174, 0.03, {{20, 0.2f}, {45, 1.0f}, {10, 0.6f}, {45, 0.9f}}, 0x43229e676cbb7e44ull},
      {"mid-loud 100", 100, 0, {{30, 0.45f}, {30, 0.6f}}, 0xb88bb0a1ecb1125cull},
  };
  return songs;
}

}  // namespace song_level_difficulty

// Normal is the level laid before there was a choice, byte for byte, and the default.
TEST(SongLevelDifficulty, NormalLaysTheSameBytesAsBefore) {
  using namespace song_level_difficulty;
  for (const DifficultySong& s : DifficultySongs()) {
    SCOPED_TRACE(s.name);
    const SongAnalysis song = MakeSong(s.bpm, s.parts, s.drift);
    SongLevelOptions onePalette;
    onePalette.palettes = 1;  // the digests come from before each song picked its palette
    const WrittenLevel byDefault = WriteLevel(PlanSongLevel(song, onePalette));
    EXPECT_EQ(TablesDigest(byDefault), s.normalDigest);
    EXPECT_EQ(TablesDigest(LaidAt(song, SongDifficulty::Normal, 1)), s.normalDigest);
  }
}

// Easy asks less than Normal and Hard more, on every song: fewer pickups, further apart, fewer
// obstacles and a slower sway for Easy; more pickups and obstacles, obstacles nearer the body,
// for Hard, whose sway stays within what a finger comfortably gives. Every level keeps the
// writer's rules.
TEST(SongLevelDifficulty, EasyAsksLessAndHardMoreWithinTheWritersRules) {
  using namespace song_level_difficulty;
  for (const DifficultySong& s : DifficultySongs()) {
    SCOPED_TRACE(s.name);
    const SongAnalysis song = MakeSong(s.bpm, s.parts, s.drift);
    const double beatMs = 60000.0 / s.bpm;
    Counts at[3];
    for (SongDifficulty d : {SongDifficulty::Easy, SongDifficulty::Normal, SongDifficulty::Hard}) {
      SCOPED_TRACE(songimport::DifficultyWord(d));
      const WrittenLevel level = LaidAt(song, d);
      EXPECT_EQ(CheckLevel(level, level.pieces.back().time / 1000.0, 10), std::vector<std::string>{});
      at[int(d)] = CountsOf(level);
      EXPECT_LE(at[int(d)].fastestSway, songimport::TuningFor(d).swayRate + 1e-4f);
    }
    const Counts& easy = at[0];
    const Counts& normal = at[1];
    const Counts& hard = at[2];
    EXPECT_LT(easy.pickups * 4, normal.pickups * 3) << "Easy has clearly fewer pickups";
    EXPECT_GE(hard.pickups, normal.pickups) << "Hard has as many pickups or more";
    EXPECT_GE(easy.shortestPickupGapMs, beatMs * 0.95) << "Easy's pickups are a beat apart";
    EXPECT_LE(easy.fastestSway, FeetModel::MaxSwayRate * 0.5f + 1e-4f);
    EXPECT_LE(hard.fastestSway, FeetModel::MaxSwayRate + 1e-4f);
    EXPECT_GE(hard.fastestSway, normal.fastestSway - 1e-4f);
    EXPECT_LE(easy.obstacles * 2, normal.obstacles) << "Easy has half the obstacles or fewer";
    EXPECT_GE(hard.obstacles, normal.obstacles) << "Hard has as many obstacles or more";
    if (s.bpm == 100) {
      EXPECT_GT(hard.obstacles, normal.obstacles + normal.obstacles / 2) << "the middling section gets them too";
    }
    if (normal.obstacles > 0) {
      EXPECT_LT(hard.meanObstacleGap, normal.meanObstacleGap) << "Hard's are nearer the body";
    }
  }
}

// The trial run wins the level of each difficulty with every pickup, without mending it.
TEST(SongLevelDifficulty, TheAutopilotWinsEachDifficultyInTheTrialRun) {
  using namespace song_level_difficulty;
  const SongAnalysis song = MakeSong(150, {{12, 0.3f}, {28, 1.0f}});
  const auto folder = std::filesystem::temp_directory_path() / ("beatskate-trials-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "Music" / "BGM");
  WriteOgg(std::vector<float>(8000, 0.0f), 1, 8000, folder / "Music" / "BGM" / "Trial.ogg");
  songimport::TrialSetup setup;
  setup.paths.assets = BEATSKATE_SOURCE_ASSETS;
  setup.paths.generatedAssets = BEATSKATE_GENERATED_ASSETS;
  setup.paths.streamingAssets = setup.paths.assets / "streaming";
  setup.folder = folder;
  setup.paths.persistentData = folder;
  songimport::SongLibrary library(setup.paths);
  setup.listing = songimport::SongLibrary::ListingCsv(library.ListingWith("Trial", &setup.level));
  setup.roadFile = "Trial road.csv";
  setup.cubeFile = "Trial.csv";
  for (SongDifficulty d : {SongDifficulty::Easy, SongDifficulty::Normal, SongDifficulty::Hard}) {
    SCOPED_TRACE(songimport::DifficultyWord(d));
    WrittenLevel level = LaidAt(song, d);
    const std::size_t cubes = level.cubes.size();
    const songimport::TrialResult r = songimport::PlayThrough(level, setup);
    EXPECT_TRUE(r.won) << r.reason;
    EXPECT_EQ(r.report.result, "win");
    EXPECT_EQ(r.report.pickups, r.report.totalPickups);
    EXPECT_EQ(r.mends, 0) << "a level the writer lays needs no mending";
    EXPECT_EQ(level.cubes.size(), cubes);
  }
  std::filesystem::remove_all(folder);
}

// The writer never asks a sway faster than the difficulty's rate, even of pickups that leap
// from edge to edge every half beat; Normal's rate is the comfortable one of a finger.
TEST(SongLevelDifficulty, TheSwayStaysWithinEachDifficultysRate) {
  using songimport::SongDifficulty;
  LevelPlan plan;
  plan.name = "leaps";
  plan.beatMs = 400;
  plan.pieces = {{"straight", 30000, 0, false}};
  for (int i = 0; i < 120; ++i) plan.pickups.push_back({1000.0 + i * 200.0, i % 2 ? 2.0 : -2.0, 0, i / 8});
  for (SongDifficulty d : {SongDifficulty::Easy, SongDifficulty::Normal, SongDifficulty::Hard}) {
    SCOPED_TRACE(songimport::DifficultyWord(d));
    plan.cubes.swayRate = songimport::TuningFor(d).swayRate;
    const song_level_difficulty::Counts c = song_level_difficulty::CountsOf(WriteLevel(plan));
    EXPECT_LE(c.fastestSway, plan.cubes.swayRate + 1e-4f);
    EXPECT_GT(c.fastestSway, plan.cubes.swayRate * 0.8f) << "the leaps ask for all of it";
  }
  EXPECT_EQ(songimport::TuningFor(SongDifficulty::Normal).swayRate, FeetModel::MaxSwayRate);
}

// Easy's obstacles take every second gap that has room for one; Hard's take one per beat of a
// longer gap.
TEST(SongLevelDifficulty, ObstaclesTakeTheGapsEachDifficultyGives) {
  using songimport::SongDifficulty;
  struct Case {
    SongDifficulty difficulty;
    double gapBeats;
    std::size_t obstacles;
  };
  const std::vector<Case> cases = {
      {SongDifficulty::Normal, 1, 20}, {SongDifficulty::Easy, 1, 10},
      {SongDifficulty::Normal, 2, 20}, {SongDifficulty::Hard, 2, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(songimport::DifficultyWord(c.difficulty)) + ", pickups " + std::to_string(c.gapBeats) + " beats apart");
    LevelPlan plan;
    plan.name = "gaps";
    plan.beatMs = 500;
    plan.pieces = {{"straight", 40000, 0, false}};
    for (int i = 0; i <= 20; ++i) plan.pickups.push_back({1000.0 + i * c.gapBeats * 500, 0.0, 0, i});
    plan.obstacles = {true};
    const songimport::DifficultyTuning t = songimport::TuningFor(c.difficulty);
    plan.cubes.obstacleEvery = t.obstacleEvery;
    plan.cubes.obstaclePerBeat = t.obstaclePerBeat;
    EXPECT_EQ(song_level_difficulty::CountsOf(WriteLevel(plan)).obstacles, c.obstacles);
  }
}

// An imported level takes the themes of one palette, picked by the song: the same song always
// gets the same one, different songs get different ones, and each level keeps to its palette.
TEST(SongLevel, EachSongPaintsItsLevelFromAPaletteItPicks) {
  const std::vector<SongAnalysis> songs = {
      MakeSong(120, {{30, 0.3f}, {60, 0.9f}}),      MakeSong(121, {{30, 0.3f}, {60, 0.9f}}),
      MakeSong(90, {{45, 0.5f}, {45, 0.7f}}),       MakeSong(140, {{20, 0.2f}, {40, 1.0f}, {30, 0.4f}}),
      MakeSong(100, {{60, 0.6f}}, 0.04),            MakeSong(160, {{25, 0.8f}, {25, 0.3f}, {25, 0.9f}}),
  };
  std::set<int> picked;
  for (std::size_t i = 0; i < songs.size(); ++i) {
    SCOPED_TRACE("song " + std::to_string(i));
    const int palette = SongPalette(songs[i], 3);
    ASSERT_GE(palette, 0);
    ASSERT_LT(palette, 3);
    EXPECT_EQ(SongPalette(songs[i], 3), palette);
    picked.insert(palette);
    std::set<int> used;
    for (const RoadInfo& p : WriteLevel(PlanSongLevel(songs[i])).pieces) used.insert(p.color);
    for (int theme : used) {
      EXPECT_GE(theme, 4 * palette);
      EXPECT_LT(theme, 4 * palette + 4);
    }
  }
  EXPECT_EQ(picked.size(), 3u) << "the songs' palettes";
  EXPECT_EQ(SongPalette(songs[0], 1), 0);
}
