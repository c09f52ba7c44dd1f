// Practice from a section: the sections of the shipped levels and of an imported one keep their
// rules; a practice start has the heard song and the track at the section's time, within a
// frame, at several frame rates, with the runner on the section's piece facing as a run from
// the start faces there (the headless twin, and a device that is late and drifts); a fail's
// retry starts the same section, the saved level stays the player's, and the win ends the
// practice on the song list; the autopilot plays a practice headless (--section).
#include <gtest/gtest.h>

#include <algorithm>   // max
#include <cmath>       // fabs
#include <cstdlib>     // the program's run
#include <sys/wait.h>  // ... its exit status
#include <cstdio>      // ... its output
#include <filesystem>  // the imported song
#include <fstream>     // ... its file
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>  // distances

#include "engine/prefs/pref_store.h"
#include "engine/scene/node.h"
#include "game/audio/music_manager.h"
#include "game/data/best_results.h"
#include "game/data/game_data_manager.h"
#include "game/data/table_loading.h"
#include "game/data/level_data.h"
#include "game/flow/game_manager.h"
#include "game/framework/savedata/data_manager.h"
#include "game/framework/savedata/game_data.h"
#include "game/framework/singleton/debug_setting.h"
#include "game/runner/normal_character.h"
#include "game/runner/player_manager.h"
#include "game/songimport/desktop/song_file_import.h"
#include "game/support/drifting_mixer.h"
#include "game/support/shipped_game.h"
#include "game/support/song_files.h"
#include "game/support/song_game.h"
#include "game/track/game_object_manager.h"
#include "game/track/level_sections.h"
#include "game/track/piece_kinds.h"
#include "game/track/road_base.h"
#include "game/ui/game_fail_ui.h"
#include "game/ui/game_music_ui.h"
#include "game/ui/game_ui.h"
#include "game/ui/game_win_ui.h"
#include "game/ui/start_ui.h"
#include "game/ui/ui_manager.h"

namespace practice_test {

// An imported song of a minute in the game's data folder: level 4.
int ImportMinuteSong(const std::filesystem::path& data) {
  testing_support::ScratchFolder files("practice-files");
  const auto file = files.Path() / "Practice Tune.flac";
  std::ofstream(file, std::ios::binary) << testing_support::FlacBytes(testing_support::BeatSong(126, 64, 16000), 1, 16000);
  songimport::ImportOptions options;
  options.analyse = [](std::span<const float>, int) { return testing_support::KnownAnalysis(126, 64); };
  return songimport::ImportSong(file, testing_support::GamePaths(data), options).level;
}

NormalCharacter* Runner() { return dynamic_cast<NormalCharacter*>(PlayerManager::ins()->currentCharacter()); }

std::shared_ptr<LevelInfo> LevelRow(int level) {
  return GameDataManager::ins()->Get<LevelData>()->levelList.at(static_cast<std::size_t>(level) - 1);
}

bool Shown(UIBase* screen) { return screen && screen->GetNode()->ShownInHierarchy(); }

// The rules a level's sections keep, checked against its rows.
void ExpectSectionRules(const std::vector<std::shared_ptr<RoadInfo>>& rows, const std::vector<LevelSection>& sections) {
  ASSERT_FALSE(sections.empty());
  EXPECT_EQ(sections[0].piece, 0);
  auto flight = [&](std::size_t i) {
    const PieceKind* kind = FindPieceKind(rows[i]->type);
    return kind && kind->motion == PieceMotion::Air;
  };
  std::vector<bool> start(rows.size(), false);
  for (std::size_t k = 0; k < sections.size(); ++k) {
    const LevelSection& s = sections[k];
    ASSERT_GE(s.piece, 0);
    ASSERT_LT(static_cast<std::size_t>(s.piece) + 1, rows.size()) << "no section starts on the last piece";
    EXPECT_FALSE(flight(static_cast<std::size_t>(s.piece))) << "section " << k + 1 << " starts on a flight";
    EXPECT_EQ(s.startMs, static_cast<int>(std::lround(rows[static_cast<std::size_t>(s.piece)]->time)));
    if (k > 0) {
      EXPECT_GT(s.startMs, sections[k - 1].startMs);
    }
    start[static_cast<std::size_t>(s.piece)] = true;
  }
  for (std::size_t i = 1; i + 1 < rows.size(); ++i) {
    const bool change = rows[i]->speedup || rows[i]->color != rows[i - 1]->color;
    if (!change) continue;
    const std::size_t at = flight(i) ? i - 1 : i;  // a flight's change starts on its ramp
    EXPECT_TRUE(start[at]) << "row " << i << " (" << (rows[i]->speedup ? "speed-up" : "colour") << ")";
  }
  // No section longer than the longest but where a flight is in the way.
  const int end = static_cast<int>(std::lround(rows.back()->time));
  for (std::size_t k = 0; k < sections.size(); ++k) {
    const int next = k + 1 < sections.size() ? sections[k + 1].startMs : end;
    bool flightInside = false;
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i]->time > sections[k].startMs && rows[i]->time < next && flight(i)) flightInside = true;
    if (!flightInside) {
      EXPECT_LE(next - sections[k].startMs, LongestSectionMs) << "section " << k + 1;
    }
  }
}

std::vector<std::shared_ptr<RoadInfo>> RoadRows(int level) {
  std::vector<std::shared_ptr<RoadInfo>> rows;
  TableLoading::AppendCsv<RoadInfo>(rows, LevelRow(level)->roadName + ".csv");
  return rows;
}

std::shared_ptr<RoadInfo> Row(float time, const char* type, int color, bool speedup, float lasttime) {
  auto r = std::make_shared<RoadInfo>();
  r->time = time;
  r->type = type;
  r->color = color;
  r->speedup = speedup;
  r->lasttime = lasttime;
  return r;
}

TEST(PracticeSections, StartsAtEachChangeAndAtLeastEvery20Seconds) {
  struct Case {
    const char* what;
    std::vector<std::shared_ptr<RoadInfo>> rows;
    std::vector<int> starts;  // ms
  };
  const Case cases[] = {
      {"a speed-up and a colour change",
       {Row(0, "straight", 0, false, 4000), Row(4000, "straight", 0, false, 4000), Row(8000, "straight", 0, true, 4000),
        Row(12000, "straight", 1, false, 4000), Row(16000, "straight", 1, false, 2000)},
       {0, 8000, 12000}},
      {"no change for 48 s: the latest piece before 20 s has gone",
       {Row(0, "straight", 0, false, 6000), Row(6000, "straight", 0, false, 6000), Row(12000, "straight", 0, false, 6000),
        Row(18000, "straight", 0, false, 6000), Row(24000, "straight", 0, false, 6000), Row(30000, "straight", 0, false, 6000),
        Row(36000, "straight", 0, false, 6000), Row(42000, "straight", 0, false, 6000), Row(48000, "straight", 0, false, 2000)},
       {0, 18000, 36000}},
      {"a colour change on a flight starts on its ramp",
       {Row(0, "straight", 0, false, 5000), Row(5000, "ramp", 0, false, 1000), Row(6000, "air", 1, false, 3000),
        Row(9000, "straight", 1, false, 6000), Row(15000, "straight", 1, false, 2000)},
       {0, 5000}},
      {"a flight is never a start of its own",
       {Row(0, "straight", 0, false, 19000), Row(19000, "ramp", 0, false, 1000), Row(20000, "air", 0, false, 3000),
        Row(23000, "straight", 0, false, 7000), Row(30000, "straight", 0, false, 2000)},
       {0, 23000}},
      {"the last piece (the finish) is no start",
       {Row(0, "straight", 0, false, 5000), Row(5000, "straight", 0, false, 5000), Row(10000, "straight", 1, true, 2000)},
       {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> starts;
    for (const LevelSection& s : LevelSections(c.rows)) starts.push_back(s.startMs);
    EXPECT_EQ(starts, c.starts);
    ExpectSectionRules(c.rows, LevelSections(c.rows));
  }
  EXPECT_TRUE(LevelSections({}).empty());
  EXPECT_EQ(SectionTimeText(28800), "0:28");
  EXPECT_EQ(SectionTimeText(61935), "1:01");
}

TEST(PracticeSections, TheShippedLevelsAndAnImportedOneKeepTheRules) {
  testing_support::ShippedGame game;
  const int imported = ImportMinuteSong(game.DataFolder());
  ASSERT_EQ(imported, 4);
  ASSERT_EQ(game.Load(), "");
  for (int level = 1; level <= imported; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const auto rows = RoadRows(level);
    const auto sections = LevelSectionsOf(*LevelRow(level));
    ExpectSectionRules(rows, sections);
    EXPECT_GE(sections.size(), 3u);
  }
}

// A practice start on every section of a level at a frame rate: the frame the runner starts
// on, the heard song and the track agree within a frame and the runner is on the section's
// piece; for the first second after, every frame still agrees and the runner's piece holds
// the song's time. Answers the largest gap seen.
double ExpectPracticeStarts(engine::Runtime& runtime, int level, float fps) {
  const float dt = 1.0f / fps;
  const auto sections = LevelSectionsOf(*LevelRow(level));
  double worst = 0;
  for (std::size_t k = 0; k < sections.size(); ++k) {
    const LevelSection& s = sections[k];
    SCOPED_TRACE("section " + std::to_string(k + 1) + " at " + std::to_string(s.startMs) + " ms");
    if (!GameManager::ins()->Practise(level, static_cast<int>(k) + 1)) {
      ADD_FAILURE() << "no practice";
      return worst;
    }
    GameManager::ins()->GameStart();
    NormalCharacter* runner = Runner();
    const double start = s.startMs / 1000.0;
    EXPECT_EQ(runner->index, s.piece);
    RoadBase* piece = GameObjectManager::ins()->Road(static_cast<std::size_t>(s.piece));
    EXPECT_LT(glm::distance(runner->GetNode()->Position(), piece->RoadStart->Position()), 1e-3f);
    int frames = 0;
    while (!runner->songClock.Started() && frames < 120) {
      runtime.Frame(dt);
      ++frames;
    }
    EXPECT_LE(frames, 60) << "the clock waited for the song";
    for (int f = 0; f < static_cast<int>(fps) && runner->MoveType == CharacterMoveType::Move; ++f) {
      const SongHearing song = MusicManager::ins()->Song();
      EXPECT_TRUE(song.asked);
      const double track = runner->songClock.Time();
      const double heard = song.heard - runner->songClock.Offset();
      worst = std::max(worst, std::fabs(heard - track));
      EXPECT_NEAR(heard, track, dt) << "frame " << f;
      if (f == 0) {
        EXPECT_NEAR(track, start, 2 * dt) << "the track starts at the section";
      }
      const RoadBase* on = GameObjectManager::ins()->Road(static_cast<std::size_t>(runner->index));
      if (!on) {
        ADD_FAILURE() << "no piece " << runner->index;
        return worst;
      }
      const double from = on->Data()->time / 1000.0, to = from + on->Duration();
      EXPECT_GE(heard, from - dt) << "piece " << runner->index;
      EXPECT_LE(heard, to + dt) << "piece " << runner->index;
      runtime.Frame(dt);
    }
    GameManager::ins()->GameToSongs();  // the pause's way out: the practice ends
    EXPECT_FALSE(GameManager::ins()->Practice().has_value());
  }
  return worst;
}

TEST(PracticeStart, TheHeardSongAndTheTrackAgreeWithinAFrameAtEverySection) {
  struct Case {
    float fps;
    double late, drift;  // the device: first heard that late after a start or a seek, drifting
  };
  const Case cases[] = {{30, 0, 0}, {60, 0, 0}, {144, 0, 0}, {60, 0.12, 0.003}, {144, 0.05, -0.002}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.fps)) + " fps, late " + std::to_string(c.late));
    auto mixer = std::make_shared<testing_support::DriftingMixer>();
    mixer->late = c.late;
    mixer->drift = c.drift;
    testing_support::ShippedGame game(mixer);
    const int imported = ImportMinuteSong(game.DataFolder());
    ASSERT_EQ(game.Load(), "");
    DebugSetting::ins()->IsOpenDebug = true;  // no steering: obstacles are passed through
    DebugSetting::ins()->IsInvincible = true;
    game.Runtime().Frame(1.0f / c.fps);
    for (int level : {1, 3, imported}) {
      SCOPED_TRACE("level " + std::to_string(level));
      const double worst = ExpectPracticeStarts(game.Runtime(), level, c.fps);
      std::printf("practice start, level %d at %.0f fps (late %.2f s, drift %.3f): heard song vs track, largest gap %.6f s\n",
                  level, c.fps, c.late, c.drift, worst);
    }
  }
}

// The runner on a section's piece faces as the runner of a run from the level's start does
// when it enters that piece.
TEST(PracticeStart, TheRunnerFacesAsARunFromTheStartFacesOnThatPiece) {
  testing_support::ShippedGame game;
  ASSERT_EQ(game.Load(), "");
  DebugSetting::ins()->IsOpenDebug = true;
  DebugSetting::ins()->IsInvincible = true;
  engine::Runtime& runtime = game.Runtime();
  for (int level : {1, 2, 3}) {
    SCOPED_TRACE("level " + std::to_string(level));
    const auto sections = LevelSectionsOf(*LevelRow(level));
    GameManager::ins()->SelectLevel(level);
    GameManager::ins()->GameStart();
    NormalCharacter* runner = Runner();
    std::vector<glm::vec3> forward(GameObjectManager::ins()->RoadList->size(), glm::vec3(0));
    int seen = -1;
    for (int f = 0; f < 90 * 60 && runner->MoveType == CharacterMoveType::Move; ++f) {
      runtime.Frame(1.0f / 60.0f);
      if (runner->index != seen && runner->addTime < 1.0f / 30.0f) {
        seen = runner->index;
        forward[static_cast<std::size_t>(seen)] = runner->GetNode()->Forward();
      }
    }
    GameManager::ins()->GameRestart();
    MusicManager::ins()->StopAll();
    int compared = 0;
    for (std::size_t k = 1; k < sections.size(); ++k) {
      const glm::vec3 want = forward[static_cast<std::size_t>(sections[k].piece)];
      if (glm::length(want) == 0.0f) continue;  // not seen at its entry
      ASSERT_TRUE(GameManager::ins()->Practise(level, static_cast<int>(k) + 1));
      GameManager::ins()->GameStart();
      EXPECT_GT(glm::dot(runner->GetNode()->Forward(), want), 0.999f) << "section " << k + 1;
      GameManager::ins()->GameToSongs();
      ++compared;
    }
    EXPECT_GE(compared, 2);
  }
}

TEST(PracticeFlow, ARetryStartsTheSameSectionAndTheSavedLevelStaysThePlayers) {
  testing_support::ShippedGame game;
  ASSERT_EQ(game.Load(), "");
  engine::Runtime& runtime = game.Runtime();
  const float dt = 1.0f / 60.0f;
  runtime.Frame(dt);
  ASSERT_EQ(GameData::Ins()->Level, 1);
  const auto sections = LevelSectionsOf(*LevelRow(3));
  ASSERT_TRUE(GameManager::ins()->Practise(3, 3));
  EXPECT_EQ(GameData::Ins()->Level, 3) << "the level played";
  EXPECT_TRUE(Shown(UIManager::ins()->GetUI<StartUI>()));
  Vantro::SaveData::DataManager::ins()->SaveAll();  // a save meanwhile (focus lost)
  // Not steered: the runner meets an obstacle.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "the first run" : "the retry");
    if (round == 0) GameManager::ins()->GameStart();
    NormalCharacter* runner = Runner();
    EXPECT_EQ(runner->MoveType, CharacterMoveType::Move);
    EXPECT_EQ(runner->index, sections[2].piece);
    EXPECT_DOUBLE_EQ(runner->songClock.StartTime(), sections[2].startMs / 1000.0);
    EXPECT_NEAR(MusicManager::ins()->Song().heard, sections[2].startMs / 1000.0, 1e-4);
    for (int f = 0; f < 70 * 60 && !Shown(UIManager::ins()->GetUI<GameFailUI>()); ++f) runtime.Frame(dt);
    ASSERT_TRUE(Shown(UIManager::ins()->GetUI<GameFailUI>())) << "the unsteered runner should crash";
    ASSERT_TRUE(GameManager::ins()->Practice().has_value());
    EXPECT_TRUE(BestResults::Ins()->levels.empty()) << "a practice's crash kept a best";
    GameManager::ins()->GameAgain();  // the fail screen's button: the section again, at once
  }
  // The program quits in the middle of the practice (it saves every record then).
  ASSERT_TRUE(GameManager::ins()->Practice().has_value());
  game.Restart();
  ASSERT_EQ(game.Load(), "");
  EXPECT_EQ(GameData::Ins()->Level, 1) << "the saved level stayed the player's";
}

TEST(PracticeFlow, AWinEndsThePracticeOnTheSongListAndACardEndsItToo) {
  testing_support::ShippedGame game;
  ASSERT_EQ(game.Load(), "");
  engine::Runtime& runtime = game.Runtime();
  DebugSetting::ins()->IsOpenDebug = true;
  DebugSetting::ins()->IsInvincible = true;
  runtime.Frame(1.0f / 60.0f);
  GameManager::ins()->SelectLevel(2);
  const auto sections = LevelSectionsOf(*LevelRow(1));
  ASSERT_TRUE(GameManager::ins()->Practise(1, static_cast<int>(sections.size())));
  GameManager::ins()->GameStart();
  for (int f = 0; f < 30 * 60 && !Shown(UIManager::ins()->GetUI<GameWinUI>()); ++f) runtime.Frame(1.0f / 60.0f);
  ASSERT_TRUE(Shown(UIManager::ins()->GetUI<GameWinUI>()));
  EXPECT_TRUE(BestResults::Ins()->levels.empty()) << "a practice's win kept a best";
  GameManager::ins()->GameNext();  // the win screen's button
  EXPECT_FALSE(GameManager::ins()->Practice().has_value());
  EXPECT_EQ(GameData::Ins()->Level, 2) << "the player's level, not the next one";
  EXPECT_TRUE(Shown(UIManager::ins()->GetUI<GameMusicUI>()));
  EXPECT_FALSE(Shown(UIManager::ins()->GetUI<GameWinUI>()));
  // A card chosen the usual way while a practice is set ends it and saves that level.
  ASSERT_TRUE(GameManager::ins()->Practise(3, 2));
  GameManager::ins()->SelectLevel(3);
  EXPECT_FALSE(GameManager::ins()->Practice().has_value());
  EXPECT_FALSE(GameData::Ins()->keptLevel.has_value());
  // A section the level does not have changes nothing.
  EXPECT_FALSE(GameManager::ins()->Practise(3, 99));
  EXPECT_FALSE(GameManager::ins()->Practise(9, 1));
  EXPECT_FALSE(GameManager::ins()->Practice().has_value());
  game.Restart();
  ASSERT_EQ(game.Load(), "");
  EXPECT_EQ(GameData::Ins()->Level, 3);
}

// The headless run of a practice: the autopilot wins the section to the end; a section the
// level does not have is one line and exit 1.
TEST(PracticeFlow, TheAutopilotPlaysAPracticeHeadless) {
  struct Case {
    const char* args;
    const char* says;
    int status;
  };
  const Case cases[] = {
      {"--headless --level 2 --section 3 --autoplay", "level 2 from section 3 at 23.226 s: win", 0},
      {"--headless --level 3 --section 4 --fps 144", "level 3 from section 4 at 25.600 s: win", 0},
      {"--headless --level 1 --section 40", "level 1 has no section 40", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const std::string command = std::string(BEATSKATE_PROGRAM) + " " + c.args + " 2>&1";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buf[512];
    while (std::fgets(buf, sizeof buf, out)) text += buf;
    const int status = pclose(out);
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    EXPECT_EQ(WEXITSTATUS(status), c.status) << text;
  }
}

}  // namespace practice_test
