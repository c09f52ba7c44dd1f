// Importing a song file as a level, end to end: a synthesised song with known beats becomes a
// level whose pieces meet its beats; the imported level is listed after the shipped ones,
// plays its song from the data folder and is won by the autopilot with every pickup; bad
// input gives one clear sentence and writes nothing; a stopped import leaves nothing behind;
// removing it gives the shipped game back.
#include <gtest/gtest.h>

#include <algorithm>    // lines found
#include <cmath>        // fabs
#include <fcntl.h>      // the folder made unwritable
#include <fstream>      // song files
#include <map>          // frames by stage
#include <linux/fs.h>   // ... as even its owner cannot write it
#include <set>          // card titles
#include <sys/ioctl.h>  // ... by its flags
#include <sys/stat.h>   // a named pipe
#include <unistd.h>     // ... and closing

#include "engine/audio/audio_clip.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/node.h"
#include "engine/ui/text_widget.h"
#include "game/audio/music_manager.h"
#include "game/autoplay/state_report.h"
#include "game/data/game_data_manager.h"
#include "game/data/level_data.h"
#include "game/flow/game_manager.h"
#include "game/framework/event/event_dispater.h"
#include "game/framework/event/event_manager.h"
#include "game/framework/savedata/game_data.h"
#include "game/framework/singleton/debug_setting.h"
#include "game/platform/platform_util.h"
#include "game/track/game_object_manager.h"
#include "game/ui/game_music_ui.h"
#include "game/ui/music_card.h"
#include "game/ui/ui_manager.h"
#include "game/data/csv_rules.h"
#include "game/songimport/desktop/song_file_import.h"
#include "game/songimport/song_library.h"
#include "game/support/song_files.h"
#include "game/support/song_game.h"

using namespace songimport;
using testing_support::GameOn;
using testing_support::KnownAnalysis;

namespace {

constexpr int kRate = 16000;

std::filesystem::path WriteFile(const std::filesystem::path& folder, const std::string& name, const std::string& bytes) {
  std::ofstream(folder / name, std::ios::binary) << bytes;
  return folder / name;
}

std::string ImportedFileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The files and folders in `folder`, but for the import lock's file, which stays.
std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
    if (e.path().filename() != ".import-lock") out.push_back(std::filesystem::relative(e.path(), folder).string());
  return out;
}

// What a running game is made of, as its single instances and its screen show it.
struct GameState {
  engine::Runtime* runtime = nullptr;
  std::vector<const void*> instances;
  std::size_t eventNames = 0, dispatchers = 0, nodes = 0;
  int level = 0;
  std::string state;  // the page's view: screen, level, score, sway
  bool operator==(const GameState&) const = default;
};

GameState StateOfTheGame() {
  GameState g;
  g.runtime = &engine::Runtime::Current();
  g.instances = {GameManager::ins(),          UIManager::ins(),           MusicManager::ins(),
                 GameObjectManager::ins(),    GameDataManager::ins().get(), Vantro::Event::EventManager::ins().get(),
                 GameData::Ins().get(),       DebugSetting::ins().get(),  PlatformUtil::getInstance()};
  g.eventNames = Vantro::Event::EventDispater::dic().size();
  g.dispatchers = Vantro::Event::EventManager::ins()->DispatcherCount();
  g.nodes = g.runtime->GetScene().NodeCount();
  g.level = GameData::Ins()->Level;
  g.state = StateReportJson(ReadStateReport(0));
  return g;
}

std::string ImportError(const std::function<void()>& run) {
  try {
    run();
  } catch (const SongImportError& e) {
    return e.what();
  }
  return "(imported)";
}

}  // namespace

TEST(SongImport, ASynthesisedSongBecomesALevelWhosePiecesMeetItsBeats) {
  testing_support::ScratchFolder data("import-beats"), files("import-files");
  const double bpm = 120, firstBeat = 0.5;
  const auto file = WriteFile(files.Path(), "Beat Song.wav",
                              testing_support::WavBytes(testing_support::BeatSong(bpm, 32, 22050, firstBeat), 1, 22050));
  std::vector<std::string> lines;
  ImportOptions options;
  options.say = [&](const std::string& line) { lines.push_back(line); };
  const ImportResult r = ImportSong(file, testing_support::GamePaths(data.Path()), options);
  EXPECT_EQ(r.name, "Beat Song");
  EXPECT_EQ(r.level, 4);
  EXPECT_NEAR(r.bpm, bpm, 1.0);
  EXPECT_GE(lines.size(), 6u) << "a line per stage";
  // Stretched pieces end on the song's beats: each within 20 ms of one.
  std::ifstream road(data.Path() / "Beat Song road.csv");
  std::stringstream text;
  text << road.rdbuf();
  int ends = 0;
  for (const Csv::Row& row : Csv::CutRows(text.str())) {
    Csv::RowReader reader("road", row);
    const std::string type = reader.Text(2, "type");
    if (type != "straight" && type != "air") continue;
    const double end = (reader.Number(1, "time") + reader.Number(6, "lasttime")) / 1000.0;
    const double beats = (end - firstBeat) * bpm / 60.0;
    EXPECT_NEAR(beats, std::round(beats), 0.020 * bpm / 60.0) << type << " piece ending at " << end << " s";
    ++ends;
  }
  EXPECT_GT(ends, 3);
}

TEST(SongImport, TheImportedLevelIsListedPlaysItsSongAndIsWonWithEveryPickup) {
  testing_support::ScratchFolder data("import-game"), files("import-files");
  const auto file = WriteFile(files.Path(), "Own Tune.flac",
                              testing_support::FlacBytes(testing_support::BeatSong(128, 36, kRate), 1, kRate));
  ImportOptions options;
  options.analyse = [](std::span<const float>, int) { return KnownAnalysis(128, 36); };
  const ImportResult imported = ImportSong(file, testing_support::GamePaths(data.Path()), options);
  ASSERT_EQ(imported.level, 4);
  EXPECT_GT(imported.pickups, 30u);
  EXPECT_GT(imported.obstacles, 0u) << "the loud half has obstacles";

  GameOn game(data.Path());
  ASSERT_EQ(game.Session().Load(), "");
  const auto& levels = GameDataManager::ins()->Get<LevelData>()->levelList;
  ASSERT_EQ(levels.size(), 4u);
  std::set<std::string> cards;
  for (MusicCard* card : UIManager::ins()->GetUI<GameMusicUI>()->content->GetBehavioursInChildren<MusicCard>())
    if (card->_info) cards.insert(card->_info->songName);
  EXPECT_TRUE(cards.count("Own Tune")) << "the song list has a card for it";
  EXPECT_EQ(cards.size(), 4u);

  LevelRunOptions run;
  run.level = 4;
  run.autoplay = true;
  const LevelRunReport r = game.Session().PlayLevel(run);
  SCOPED_TRACE(FormatReport(r));
  EXPECT_EQ(r.result, "win");
  EXPECT_EQ(r.pickups, r.totalPickups);
  EXPECT_EQ(std::size_t(r.totalPickups), imported.pickups);
  ASSERT_NE(MusicManager::ins()->BGM, nullptr);
  EXPECT_NEAR(MusicManager::ins()->BGM->Length(), 36.0, 0.1) << "the imported song, from the data folder";
  // Next level still goes round the three shipped levels.
  for (const auto& [from, to] : {std::pair{3, 1}, std::pair{4, 1}}) {
    GameData::Ins()->Level = from;
    GameManager::ins()->GameNext();
    EXPECT_EQ(GameData::Ins()->Level, to) << "after level " << from;
  }
}

// Each difficulty is kept beside the level's tables and named on the song's card; a shipped
// level's card names none, nor does that of a song imported before there was a choice.
TEST(SongImport, TheCardOfAnImportedSongNamesItsDifficulty) {
  testing_support::ScratchFolder data("import-difficulty"), files("import-files");
  const engine::AppPaths paths = testing_support::GamePaths(data.Path());
  const auto file = WriteFile(files.Path(), "Tune.flac",
                              testing_support::FlacBytes(testing_support::BeatSong(128, 36, kRate), 1, kRate));
  struct Case {
    const char* name;
    SongDifficulty difficulty;
    const char* word;
    const char* card;
  };
  const std::vector<Case> cases = {
      {"Easy Tune", SongDifficulty::Easy, "easy\n", "Easy Tune  EASY"},
      {"Hard Tune", SongDifficulty::Hard, "hard\n", "Hard Tune  HARD"},
      {"Plain Tune", SongDifficulty::Normal, "normal\n", "Plain Tune  NORMAL"},
  };
  for (const Case& c : cases) {
    ImportOptions options;
    options.name = c.name;
    options.difficulty = c.difficulty;
    options.analyse = [](std::span<const float>, int) { return KnownAnalysis(128, 36); };
    EXPECT_EQ(ImportSong(file, paths, options).difficulty, c.difficulty);
    EXPECT_EQ(ImportedFileText(data.Path() / (std::string(c.name) + " difficulty.txt")), c.word);
  }
  // An import of before: its tables, no difficulty file.
  std::filesystem::remove(data.Path() / "Plain Tune difficulty.txt");
  {
    GameOn game(data.Path());
    ASSERT_EQ(game.Session().Load(), "");
    std::set<std::string> cards;
    for (MusicCard* card : UIManager::ins()->GetUI<GameMusicUI>()->content->GetBehavioursInChildren<MusicCard>())
      if (card->MusicName) cards.insert(card->MusicName->text);
    EXPECT_TRUE(cards.count("Easy Tune  EASY"));
    EXPECT_TRUE(cards.count("Hard Tune  HARD"));
    EXPECT_TRUE(cards.count("Plain Tune")) << "an import of before names no difficulty";
    for (const auto& row : SongLibrary(paths).Shipped()) EXPECT_TRUE(cards.count(row.songName)) << row.songName;
  }
  RemoveSong("Hard Tune", paths);
  EXPECT_FALSE(std::filesystem::exists(data.Path() / "Hard Tune difficulty.txt")) << "removed with its song";
  EXPECT_TRUE(std::filesystem::exists(data.Path() / "Easy Tune difficulty.txt"));
}

TEST(SongImport, BadInputGivesOneClearSentenceAndWritesNothing) {
  testing_support::ScratchFolder data("import-bad"), files("import-files");
  const engine::AppPaths paths = testing_support::GamePaths(data.Path());
  const std::string wav = testing_support::WavBytes(testing_support::BeatSong(120, 25, kRate), 1, kRate);
  const std::vector<float> silence(std::size_t(25 * kRate), 0.0f);
  std::vector<float> noise(std::size_t(25 * kRate));
  unsigned seed = 7;
  for (float& v : noise) v = float((seed = seed * 1664525u + 1013904223u) >> 8) / float(1 << 24) - 0.5f;
  struct Case {
    const char* what;
    std::function<void()> run;
    std::string says;
  };
  const Case cases[] = {
      {"not audio", [&] { ImportSong(WriteFile(files.Path(), "notes.mp3", "just some text\n"), paths); },
       "not a sound file"},
      {"truncated", [&] { ImportSong(WriteFile(files.Path(), "cut.wav", wav.substr(0, wav.size() / 3)), paths); },
       "damaged or cut short"},
      {"no such file", [&] { ImportSong(files.Path() / "none.ogg", paths); }, "cannot be read"},
      {"shorter than 20 s",
       [&] {
         ImportSong(WriteFile(files.Path(), "short.wav",
                              testing_support::WavBytes(testing_support::BeatSong(120, 12, kRate), 1, kRate)),
                    paths);
       },
       "at least 20 s"},
      {"longer than the limit (2 s here, 20 minutes in the game)",
       [&] {
         ImportOptions o;
         o.name = "long";
         o.longestSong = 2;
         ImportSamples(std::vector<float>(3 * kRate, 0.1f), kRate, paths, o);
       },
       "The song lasts 3 s; a level takes at most 2 s of music."},
      {"longer than the limit, from a file",
       [&] {
         ImportOptions o;
         o.longestSong = 2;
         ImportSong(WriteFile(files.Path(), "long.wav", testing_support::WavBytes(silence, 1, kRate)), paths, o);
       },
       "The song lasts 25 s; a level takes at most 2 s of music."},
      {"a rate the game does not play, from samples",
       [&] {
         ImportOptions o;
         o.name = "low";
         ImportSamples(std::vector<float>(25 * 4000, 0.1f), 4000, paths, o);
       },
       "The song's sample rate is 4000 Hz; the game plays songs at 8000 to 192000 Hz."},
      {"silent",
       [&] { ImportSong(WriteFile(files.Path(), "silence.wav", testing_support::WavBytes(silence, 1, kRate)), paths); },
       AnalyseSong(silence, kRate).refusal},
      {"no steady beat",
       [&] { ImportSong(WriteFile(files.Path(), "noise.wav", testing_support::WavBytes(noise, 1, kRate)), paths); },
       AnalyseSong(noise, kRate).refusal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.says.empty()) << "the analysis refuses it";
    const std::string error = ImportError(c.run);
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    EXPECT_EQ(FilesIn(data.Path()), std::vector<std::string>{}) << "nothing is written";
  }
}

TEST(SongImport, AStoppedImportLeavesNothingAndRemovingGivesTheShippedGameBack) {
  testing_support::ScratchFolder data("import-stop"), files("import-files");
  const engine::AppPaths paths = testing_support::GamePaths(data.Path());
  const std::string ogg = testing_support::OggBytes(testing_support::BeatSong(100, 24, kRate), 1, kRate);
  const auto file = WriteFile(files.Path(), "Tune.ogg", ogg);
  ImportOptions options;
  options.analyse = [](std::span<const float>, int) { return KnownAnalysis(100, 24); };
  options.beforeInstallStep = [](const char* step) {  // the last moment before the new level stands
    if (std::string(step) == "commit") throw SongImportError("stopped");
  };
  EXPECT_EQ(ImportError([&] { ImportSong(file, paths, options); }), "stopped");
  EXPECT_EQ(SongLibrary(paths).ImportedNames(), std::vector<std::string>{});
  options.beforeInstallStep = nullptr;
  EXPECT_EQ(ImportSong(file, paths, options).level, 4);
  std::ifstream kept(data.Path() / "Music" / "BGM" / "Tune.ogg", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), ogg) << "an Ogg Vorbis song is kept as it is";
  RemoveSong("Tune", paths);
  EXPECT_EQ(FilesIn(data.Path()), (std::vector<std::string>{"Music", "Music/BGM"}))
      << "the stopped import's files are gone too";
}

// A listing cut short by hand (or by a full disk): the game starts on the shipped levels with
// one line, and the next import lists the shipped levels, the song imported before and itself;
// removing works as well.
TEST(SongImport, ADamagedListingNeitherStopsTheGameNorLosesAnImportedLevel) {
  testing_support::ScratchFolder data("import-damaged"), files("import-files");
  const engine::AppPaths paths = testing_support::GamePaths(data.Path());
  const std::string ogg = testing_support::OggBytes(testing_support::BeatSong(100, 24, kRate), 1, kRate);
  ImportOptions options;
  options.analyse = [](std::span<const float>, int) { return KnownAnalysis(100, 24); };
  ASSERT_EQ(ImportSong(WriteFile(files.Path(), "Tune.ogg", ogg), paths, options).level, 4);
  const std::filesystem::path listing = data.Path() / "LevelData.csv";
  const std::string whole = ImportedFileText(listing);
  std::ofstream(listing, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() - 8);
  {
    engine::LogCapture log;
    GameOn game(data.Path());
    ASSERT_EQ(game.Session().Load(), "");
    EXPECT_EQ(GameDataManager::ins()->Get<LevelData>()->levelList.size(), 3u);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("the game starts on its shipped levels"), std::string::npos) << log.Errors()[0];
  }
  EXPECT_EQ(ImportSong(WriteFile(files.Path(), "Other.ogg", ogg), paths, options).level, 5);
  EXPECT_EQ(SongLibrary(paths).ImportedNames(), (std::vector<std::string>{"Tune", "Other"}));
  EXPECT_EQ(ImportedFileText(listing).substr(0, whole.size()), whole) << "the shipped rows, then Tune's as before";
  RemoveSong("Tune", paths);
  EXPECT_EQ(SongLibrary(paths).ImportedNames(), std::vector<std::string>{"Other"});
  GameOn game(data.Path());
  ASSERT_EQ(game.Session().Load(), "");
  EXPECT_EQ(testing_support::SongListTitles().back(), "Other");
}

// The browser's way in: samples the page decoded, imported while the player's game runs, a
// stage a frame as a task of the game's frames (as the page runs it), the song stored as WAV.
// The running game keeps its engine, its single instances (the trial's are its own session's),
// its event table, scene and screen, and its preferences; re-reading the listing gives the song
// list a card, and the level plays its WAV song and is won there and then.
TEST(SongImport, SamplesImportedBesideARunningGameAreStoredAsWavAndPlayedAtOnce) {
  testing_support::ScratchFolder data("import-samples");
  const engine::AppPaths paths = testing_support::GamePaths(data.Path());
  GameOn game(data.Path());
  ASSERT_EQ(game.Session().Load(), "");
  GameData::Ins()->Level = 2;
  game.Runtime().Prefs().SetString("player", "kept");
  game.Runtime().Frame(1.0f / 60.0f);  // the screens wire themselves; the preference is saved
  const std::string savedBefore = ImportedFileText(data.Path() / "prefs.json");
  const GameState before = StateOfTheGame();

  ImportOptions options;
  options.name = "Picked Song";
  options.storeAsWav = true;
  options.analyse = [](std::span<const float>, int) { return KnownAnalysis(120, 30); };
  SongImport import(testing_support::BeatSong(120, 30, kRate), kRate, paths, options);
  // A stage of the import in each frame of the game, as the page's import runs.
  struct StageTask : engine::FrameSystem {
    explicit StageTask(SongImport& i) : import(i) {}
    void Step(engine::Runtime& runtime, float) override {
      if (import.Done()) return;
      stages.push_back(import.NextStage());
      import.RunStage();
      currentAfterStage = currentAfterStage && &engine::Runtime::Current() == &runtime;
    }
    SongImport& import;
    std::vector<std::size_t> stages;
    bool currentAfterStage = true;
  } task(import);
  game.Runtime().AddSystem(engine::FrameStage::Tasks, &task);
  for (int frame = 0; frame < 20 && !import.Done(); ++frame) game.Runtime().Frame(1.0f / 60.0f);
  game.Runtime().RemoveSystem(&task);
  ASSERT_TRUE(import.Done());
  EXPECT_EQ(task.stages.size(), SongImport::Stages().size()) << "one stage a frame";
  EXPECT_EQ(import.Result().level, 4);
  EXPECT_TRUE(std::filesystem::exists(data.Path() / "Music" / "BGM" / "Picked Song.wav"));
  EXPECT_FALSE(std::filesystem::exists(data.Path() / "Music" / "BGM" / "Picked Song.ogg"));

  EXPECT_TRUE(task.currentAfterStage) << "the game's engine is current again after each stage";
  EXPECT_TRUE(StateOfTheGame() == before) << "the game's single instances, event table, scene and screen are as they were";
  EXPECT_EQ(GameData::Ins()->Level, 2);
  EXPECT_EQ(game.Runtime().Prefs().GetString("player"), "kept");
  EXPECT_EQ(ImportedFileText(data.Path() / "prefs.json"), savedBefore) << "the trial's preferences stayed in its folder";

  game.Session().TakeInImportedLevel(import.Result().level);
  const std::vector<std::string> cards = testing_support::SongListTitles();
  ASSERT_EQ(cards.size(), 4u) << "one card per level, none twice";
  EXPECT_EQ(cards.back(), "Picked Song");

  LevelRunOptions run;
  run.level = 4;
  run.autoplay = true;
  const LevelRunReport r = game.Session().PlayLevel(run);
  SCOPED_TRACE(FormatReport(r));
  EXPECT_EQ(r.result, "win");
  EXPECT_EQ(r.pickups, r.totalPickups);
  ASSERT_NE(MusicManager::ins()->BGM, nullptr);
  EXPECT_NEAR(MusicManager::ins()->BGM->Length(), 30.0, 0.1) << "the WAV song, from the data folder";
}

// The page's import in slices: the analysis and the trial run spread over many frames of the
// running game, which draws its own frames in between, install what an import in one go does.
TEST(SongImport, AnImportInSlicesAcrossTheGamesFramesInstallsWhatOneInAGoDoes) {
  const std::vector<float> song = testing_support::BeatSong(126, 21, kRate);
  std::vector<std::string> lines;
  ImportOptions options;
  options.name = "Sliced Song";
  options.storeAsWav = true;
  options.say = [&](const std::string& line) { lines.push_back(line); };
  testing_support::ScratchFolder wholeData("import-whole");
  const ImportResult whole = ImportSamples(song, kRate, testing_support::GamePaths(wholeData.Path()), options);
  const std::string road = ImportedFileText(wholeData.Path() / "Sliced Song road.csv");
  const std::string cubes = ImportedFileText(wholeData.Path() / "Sliced Song.csv");
  ASSERT_FALSE(cubes.empty());
  // How far the analysis is comes in other steps, and the data folders differ; every other line
  // is the same.
  const auto told = [&] {
    std::vector<std::string> kept;
    for (const std::string& line : lines)
      if (line.rfind("analysing the song: ", 0) != 0 && line.rfind("installed as ", 0) != 0) kept.push_back(line);
    lines.clear();
    return kept;
  };
  const std::vector<std::string> wholeLines = told();
  // The trial's run is the one the game plays on the installed level.
  {
    GameOn game(wholeData.Path());
    ASSERT_EQ(game.Session().Load(), "");
    LevelRunOptions run;
    run.level = whole.level;
    run.autoplay = true;
    const std::string played = "played through by the autopilot: " + FormatReport(game.Session().PlayLevel(run));
    EXPECT_NE(std::find(wholeLines.begin(), wholeLines.end(), played), wholeLines.end()) << played;
  }

  struct Cut {
    int steps;  // steps of a stage in each frame of the game
  };
  for (const Cut cut : {Cut{1}, Cut{40}}) {
    SCOPED_TRACE("steps a frame: " + std::to_string(cut.steps));
    testing_support::ScratchFolder data("import-sliced");
    GameOn game(data.Path());
    ASSERT_EQ(game.Session().Load(), "");
    game.Runtime().Frame(1.0f / 60.0f);
    const GameState before = StateOfTheGame();
    SongImport import(song, kRate, testing_support::GamePaths(data.Path()), options);
    struct SliceTask : engine::FrameSystem {
      SliceTask(SongImport& i, int s) : import(i), steps(s) {}
      void Step(engine::Runtime& runtime, float) override {
        if (import.Done()) return;
        int taken = 0;
        try {
          import.RunSlice([&] { return ++taken >= steps; });
        } catch (const SongImportError& e) {
          error = e.what();
        }
        ++frames[import.NextStage()];
        currentAfterSlice = currentAfterSlice && &engine::Runtime::Current() == &runtime;
      }
      SongImport& import;
      int steps;
      std::map<std::size_t, int> frames;  // by the stage next
      bool currentAfterSlice = true;
      std::string error;
    } task(import, cut.steps);
    game.Runtime().AddSystem(engine::FrameStage::Tasks, &task);
    for (int frame = 0; frame < 20000 && !import.Done(); ++frame) game.Runtime().Frame(1.0f / 60.0f);
    game.Runtime().RemoveSystem(&task);
    ASSERT_TRUE(import.Done());
    ASSERT_EQ(task.error, "");
    EXPECT_GT(task.frames[0], 1) << "the analysis goes on over frames";
    EXPECT_GT(task.frames[3], 1) << "the trial run goes on over frames";
    EXPECT_TRUE(task.currentAfterSlice) << "the game's engine is current again after each slice";
    EXPECT_TRUE(StateOfTheGame() == before) << "the game's single instances, scene and screen are as they were";
    const ImportResult& r = import.Result();
    EXPECT_EQ(r.level, whole.level);
    EXPECT_EQ(r.bpm, whole.bpm);
    EXPECT_EQ(r.beats, whole.beats);
    EXPECT_EQ(r.pickups, whole.pickups);
    EXPECT_EQ(r.obstacles, whole.obstacles);
    EXPECT_EQ(r.mends, whole.mends);
    EXPECT_EQ(ImportedFileText(data.Path() / "Sliced Song road.csv"), road);
    EXPECT_EQ(ImportedFileText(data.Path() / "Sliced Song.csv"), cubes);
    EXPECT_EQ(told(), wholeLines);
  }
}

namespace import_refusals {

// Makes `folder` unwritable for as long as this lives: immutable where the file system allows
// it (as it does for the root user, whom permissions do not stop), else read-only.
class Unwritable {
public:
  explicit Unwritable(const std::filesystem::path& folder) : folder_(folder) {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int flags = 0;
    if (fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
      flags |= FS_IMMUTABLE_FL;
      immutable_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (!immutable_) std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  }
  ~Unwritable() {
    int flags = 0;
    if (immutable_ && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
      flags &= ~FS_IMMUTABLE_FL;
      ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
    }
    if (fd_ >= 0) ::close(fd_);
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
  }
  // False where neither stops this process (then there is nothing to test).
  bool Holds() const {
    std::error_code ec;
    const bool made = std::filesystem::create_directory(folder_ / "probe", ec);
    if (made) std::filesystem::remove(folder_ / "probe", ec);
    return !made;
  }

private:
  std::filesystem::path folder_;
  int fd_ = -1;
  bool immutable_ = false;
};

// What the import cannot take is told before a byte of the song is decoded (the "reading"
// line never comes), and every later import still works.
TEST(SongImportRefusals, WhatCannotBeImportedIsToldBeforeAnyWork) {
  testing_support::ScratchFolder data("refuse-data"), files("refuse-files");
  const engine::AppPaths paths = testing_support::GamePaths(data.Path());
  const auto song = WriteFile(files.Path(), "Tune.wav", testing_support::WavBytes(testing_support::BeatSong(120, 25, kRate), 1, kRate));
  const std::filesystem::path pipe = files.Path() / "song.fifo";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::filesystem::create_directories(files.Path() / "Album.wav");
  struct Case {
    const char* what;
    std::filesystem::path file;
    std::string name;
    std::string says;
  };
  const Case cases[] = {
      {"a named pipe", pipe, "",
       pipe.string() + " is a named pipe, not a song file; save the song to a file first and import that."},
      {"a folder", files.Path() / "Album.wav", "", (files.Path() / "Album.wav").string() + " is a folder, not a song file; pick a sound file."},
      {"a device", "/dev/zero", "", "/dev/zero is a device, not a song file; pick a sound file."},
      {"a shipped level's name in other letters", song, "sunrise",
       "The name \"sunrise\" is taken by level 1, \"Sunrise\" (the game tells no upper from lower case in names); give "
       "another with --name, or rename the file."},
      {"a shipped level's name", song, "Neon", "The name \"Neon\" is taken by level 2, \"Neon\"; give another with --name, or rename the file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines;
    ImportOptions options;
    options.name = c.name;
    options.say = [&](const std::string& line) { lines.push_back(line); };
    EXPECT_EQ(ImportError([&] { ImportSong(c.file, paths, options); }), c.says);
    EXPECT_EQ(lines, std::vector<std::string>{}) << "told before the reading";
  }
  {
    Unwritable locked(data.Path());  // the lock's file is there from the imports above
    if (locked.Holds()) {
      std::vector<std::string> lines;
      ImportOptions options;
      options.say = [&](const std::string& line) { lines.push_back(line); };
      const std::string error = ImportError([&] { ImportSong(song, paths, options); });
      EXPECT_EQ(error.rfind("The game's data folder " + data.Path().string() + " cannot be written (", 0), 0u) << error;
      EXPECT_EQ(lines, std::vector<std::string>{}) << "told before the reading";
    }
  }
  ImportOptions options;
  options.analyse = [](std::span<const float>, int) { return KnownAnalysis(120, 25); };
  EXPECT_EQ(ImportSong(song, paths, options).level, 4) << "and the next import goes in";
}

}  // namespace import_refusals
