// A song file dropped on a headless game: what the import's lines say to the bar; a dropped
// file reaching a stand-in import as one argument, its stages moving the bar, a second drop
// passed over while it runs and the bar going after a while; an import that refuses, dies,
// cannot start or leaves a listing the game cannot read showing why; an import refused because
// another holds the data folder; and the program itself importing a synthesised song, after
// which the song list has its card.
#include <gtest/gtest.h>

#include <chrono>      // a guard against an import that never ends
#include <filesystem>  // folders, the stand-in program
#include <fstream>     // writing it
#include <functional>  // conditions
#include <optional>    // buttons found or not
#include <string>      // lines
#include <thread>      // leaving the import the processor
#include <vector>      // arguments, cards

#include <csignal>  // whether the child is gone

#include "game/songimport/desktop/song_drop.h"
#include "engine/app/runtime.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image_widget.h"
#include "game/data/game_data_manager.h"
#include "game/data/level_data.h"
#include "game/data/song_difficulty.h"
#include "game/songimport/import_lock.h"
#include "game/support/song_files.h"
#include "game/support/song_game.h"

namespace {
namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60.0f;

TEST(SongDropLines, EachImportLineMovesTheBarOrSaysWhatCameOfIt) {
  using Kind = ImportLine::Kind;
  struct Case {
    const char* line;
    Kind kind;
    float progress;
    const char* text;
    int level;
  };
  const Case cases[] = {
      {"import: reading /home/me/Song.wav (3.1 MB)", Kind::Stage, 0.05f, "decoding", 0},
      {"import: decoded WAV: 44100 Hz, 2 channels, 3:02", Kind::Stage, 0.15f, "finding the beats", 0},
      {"import: analysed: 120.0 beats a minute, 360 beats, 811 onsets, 4 sections", Kind::Stage, 0.40f,
       "laying the level", 0},
      {"import: level laid: 41 pieces, 298 pickups, 12 obstacles", Kind::Stage, 0.45f, "encoding the song", 0},
      {"import: song kept as it is: 2.9 MB of Ogg Vorbis", Kind::Stage, 0.60f, "playing it through", 0},
      {"import: song encoded: 1.2 MB of Ogg Vorbis", Kind::Stage, 0.60f, "playing it through", 0},
      {"import: played through by the autopilot: level 4: win, score 14900", Kind::Stage, 0.90f, "installing", 0},
      {"import: installed as level 4, \"Own \"Best\" Tune\", in /home/me/data", Kind::Installed, 1.0f,
       "Own \"Best\" Tune", 4},
      {"import: installed as level x, \"Tune\", in /d", Kind::Other, -1, "", 0},
      {"import: done: \"Own Tune\" is level 4 (298 pickups, 12 obstacles); pick it in the song list", Kind::Stage,
       1.0f, "done", 0},
      {"beatskate: The song is shorter than 20 seconds.", Kind::Refusal, -1, "The song is shorter than 20 seconds.", 0},
      {"  RES: [Music/BGM/x] not found", Kind::Other, -1, "", 0},
      {"import: removed \"Own Tune\" from /d", Kind::Other, -1, "", 0},
      // Progress within a long stage keeps the bar where it is (and tells the window the import lives).
      {"import: analysing the song: 40%", Kind::Other, -1, "", 0},
      {"import: encoding the song: 60%", Kind::Other, -1, "", 0},
      {"import: playing it through again after 1 change", Kind::Other, -1, "", 0},
  };
  for (const Case& c : cases) {
    const ImportLine got = ReadImportLine(c.line);
    EXPECT_EQ(got.kind, c.kind) << c.line;
    EXPECT_FLOAT_EQ(got.progress, c.progress) << c.line;
    EXPECT_EQ(got.text, c.text) << c.line;
    EXPECT_EQ(got.level, c.level) << c.line;
  }
}

// A loaded game with a song drop on it, frames run by hand.
class SongDropTest : public testing::Test {
protected:
  SongDropTest() : data_("drop-data"), files_("drop-files"), game_(data_.Path()) {}
  void SetUp() override { ASSERT_EQ(game_.Session().Load(), ""); }
  void TearDown() override {
    if (drop_) game_.Runtime().RemoveSystem(drop_.get());
    drop_.reset();
  }

  SongDrop& Drop(const std::string& program, float stallSeconds = SongDrop::kStallSeconds) {
    drop_ = std::make_unique<SongDrop>(game_.Session(), program, stallSeconds);
    game_.Runtime().AddSystem(engine::FrameStage::Tasks, drop_.get());
    return *drop_;
  }
  // A stand-in for the program: a shell script with `body`, run as the import would be.
  std::string Program(const std::string& body) {
    const fs::path file = files_.Path() / "import.sh";
    std::ofstream(file) << "#!/bin/sh\n" << body;
    fs::permissions(file, fs::perms::owner_all);
    return file.string();
  }
  // Drops `file` and, when the choice of difficulty shows, taps `choice` on it (none: leaves it).
  void DropFile(const std::string& file, const char* choice = "DropNormal") {
    game_.Runtime().GetInput().DropFile(file);
    game_.Runtime().Frame(kFrame);
    if (choice) Tap(choice);
  }
  // A press and a release where the shown button `name` is drawn; false when none is shown.
  bool Tap(const std::string& name) {
    const std::optional<glm::vec2> at = game_.Session().ButtonCentre(name);
    if (!at) return false;
    TapAt(*at);
    return true;
  }
  void TapAt(glm::vec2 at) {
    game_.Runtime().GetInput().SetPointer(true, at);
    game_.Runtime().Frame(kFrame);
    game_.Runtime().GetInput().SetPointer(false, at);
    game_.Runtime().Frame(kFrame);
  }
  void Frames(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) game_.Runtime().Frame(kFrame);
  }
  // Runs frames until `done`, leaving the import the processor between them.
  bool FramesUntil(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (!done()) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      game_.Runtime().Frame(kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  std::size_t Levels() { return GameDataManager::ins()->Get<LevelData>()->levelList.size(); }

  testing_support::ScratchFolder data_, files_;
  testing_support::GameOn game_;
  std::unique_ptr<SongDrop> drop_;
};

TEST_F(SongDropTest, ADroppedFileReachesTheImportAsOneArgumentAndItsStagesMoveTheBar) {
  engine::LogCapture log;
  const std::string program = Program(
      "printf '%s\\n' \"$@\" > \"$4/args\"\n"
      "echo \"import: reading $2 (0.1 MB)\"\n"
      "echo 'import: decoded WAV: 16000 Hz, 1 channel, 0:24'\n"
      "while [ ! -e \"$4/go\" ]; do sleep 0.01; done\n"
      "echo 'import: analysed: 120.0 beats a minute'\n"
      "echo 'import: done: \"x\" is level 4'\n");
  SongDrop& drop = Drop(program);
  const std::string song = (files_.Path() / "My Song's \"best\"; $(take).wav").string();
  DropFile(song);
  EXPECT_TRUE(drop.Busy());
  EXPECT_TRUE(drop.BarShown());
  ASSERT_TRUE(FramesUntil([&] { return drop.Progress() >= 0.15f; })) << drop.Status();
  EXPECT_FLOAT_EQ(drop.Progress(), 0.15f) << "waits before the analysis";
  EXPECT_EQ(drop.Status(), "Importing My Song's \"best\"; $(take).wav: finding the beats");
  std::ifstream argsFile(data_.Path() / "args");
  std::vector<std::string> args;
  for (std::string line; std::getline(argsFile, line);) args.push_back(line);
  EXPECT_EQ(args, (std::vector<std::string>{"--import", song, "--data-dir", data_.Path().string(), "--difficulty", "normal"}));

  const std::string other = (files_.Path() / "other.wav").string();
  DropFile(other);
  EXPECT_TRUE(log.Contains("import: still importing My Song's \"best\"; $(take).wav; " + other + " is passed over"));
  std::ofstream(data_.Path() / "go") << "";
  ASSERT_TRUE(FramesUntil([&] { return !drop.Busy(); }));
  EXPECT_FLOAT_EQ(drop.Progress(), 1.0f);
  EXPECT_EQ(drop.Status(), "Imported \"My Song's \"best\"; $(take).wav\": pick it in the song list");
  EXPECT_TRUE(drop.BarShown());
  Frames(SongDrop::kShowDone + 0.1f);
  EXPECT_FALSE(drop.BarShown());
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(SongDropTest, AnImportThatRefusesDiesCannotStartOrLeavesABadListingShowsWhyAndChangesNothing) {
  const std::string sentence = "The file is not a sound file this game reads (Ogg Vorbis, WAV, FLAC or MP3).";
  struct Case {
    std::string body;  // empty: no program there
    std::string status;
    bool statusStarts = false;  // the status only starts with `status`
  };
  const Case cases[] = {
      {"echo \"import: reading $2 (0.0 MB)\"\necho 'beatskate: " + sentence + "' >&2\necho '  more' >&2\nexit 1\n", sentence},
      {"echo \"import: reading $2 (0.0 MB)\"\nkill -9 $$\n", "The import of notes.txt failed."},
      {"", "The import could not be started (" + (files_.Path() / "none").string() + ": No such file or directory)."},
      // Last: it leaves a listing behind that the game cannot read; the one read before stays.
      {"printf 'level,roadName,songName,musicName\\nfour,r,s,m\\n' > \"$4/LevelData.csv\"\n",
       "The level was installed, but the game could not take it in: LevelData.csv:2", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    engine::LogCapture log;
    SongDrop& drop = Drop(c.body.empty() ? (files_.Path() / "none").string() : Program(c.body));
    DropFile((files_.Path() / "notes.txt").string());
    ASSERT_TRUE(FramesUntil([&] { return !drop.Busy(); }));
    Frames(0.1f);
    EXPECT_EQ(c.statusStarts ? drop.Status().substr(0, c.status.size()) : drop.Status(), c.status) << drop.Status();
    EXPECT_TRUE(drop.BarShown());
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"import: " + drop.Status()});
    EXPECT_EQ(Levels(), 3u);
    EXPECT_EQ(testing_support::SongListTitles().size(), 3u);
    Frames(SongDrop::kShowRefusal + 0.1f);
    EXPECT_FALSE(drop.BarShown());
    game_.Runtime().RemoveSystem(drop_.get());
  }
}

// An import that hangs (a child that says nothing more) is ended after the quiet time with a
// sentence; one the player ends with Esc or a tap on the bar likewise. The child is gone, the
// game's levels are as they were and the next drop is taken.
TEST_F(SongDropTest, AnImportThatHangsIsEndedAndThePlayerCanCancelOne) {
  const std::string hangs = Program("echo \"import: reading $2 (0.1 MB)\"\necho \"$$\" > \"$4/pid\"\nexec sleep 600\n");
  struct Case {
    const char* what;
    std::function<void()> end;  // empty: wait for the quiet time
    std::string status;
  };
  const Case cases[] = {
      {"quiet", {}, "The import of song.wav was ended: it showed no progress for 0.5 s."},
      {"Esc", [&] { game_.Runtime().GetInput().SetKey(engine::KeyEscape, true); }, "The import of song.wav was cancelled."},
      {"a tap on the bar",
       [&] {
         engine::Node* bar = game_.Runtime().GetScene().FindNode("ImportBar");
         engine::Node* back = bar ? bar->FindChild("Back") : nullptr;
         ASSERT_NE(back, nullptr);
         back->GetBehaviour<engine::Button>()->Click();
       },
       "The import of song.wav was cancelled."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::LogCapture log;
    std::filesystem::remove(data_.Path() / "pid");
    SongDrop& drop = Drop(hangs, 0.5f);
    DropFile((files_.Path() / "song.wav").string());
    ASSERT_TRUE(FramesUntil([&] { return fs::exists(data_.Path() / "pid") && drop.Progress() > 0; }));
    if (c.end) {
      c.end();
      game_.Runtime().Frame(kFrame);
      game_.Runtime().GetInput().SetKey(engine::KeyEscape, false);
      EXPECT_FALSE(drop.Busy()) << "at once";
    }
    ASSERT_TRUE(FramesUntil([&] { return !drop.Busy(); }));
    EXPECT_EQ(drop.Status(), c.status);
    EXPECT_TRUE(drop.BarShown());
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"import: " + c.status});
    std::ifstream pidFile(data_.Path() / "pid");
    pid_t child = 0;
    pidFile >> child;
    ASSERT_GT(child, 0);
    EXPECT_NE(::kill(child, 0), 0) << "the import's process is gone";
    EXPECT_EQ(Levels(), 3u);
    DropFile((files_.Path() / "next.wav").string());
    EXPECT_TRUE(drop.Busy()) << "the next drop is taken";
    game_.Runtime().RemoveSystem(drop_.get());
    drop_.reset();
  }
}

// Before the import starts the player chooses its difficulty on the window: the word reaches the
// import's --difficulty and is remembered (marked in gold on the next drop); CANCEL or Esc
// imports nothing; a tap beside the panel and a second drop meanwhile change nothing.
TEST_F(SongDropTest, TheDifficultyChosenBeforeTheImportReachesItAndIsRemembered) {
  const std::string program = Program("printf '%s\\n' \"$@\" > \"$4/args\"\n");
  const std::string song = (files_.Path() / "Choice.wav").string();
  const auto argsOfLastImport = [&] {
    std::ifstream file(data_.Path() / "args");
    std::vector<std::string> args;
    for (std::string line; std::getline(file, line);) args.push_back(line);
    fs::remove(data_.Path() / "args");
    return args;
  };
  const auto gold = [&](const char* name) {
    engine::Node* button = game_.Runtime().GetScene().FindNode(name);
    auto* face = button ? button->GetBehaviour<engine::ImageWidget>() : nullptr;
    return face && face->colour.g < 0.9f && face->colour.r > 0.9f;  // the start button's gold, not the blue
  };
  struct Case {
    const char* what;
    std::function<void()> answer;
    const char* word;  // what reaches the import; none: nothing imported
    const char* marked;  // the button marked as the last choice while asking
  };
  const Case cases[] = {
      {"HARD tapped", [&] { ASSERT_TRUE(Tap("DropHard")); }, "hard", "DropNormal"},
      {"CANCEL tapped", [&] { ASSERT_TRUE(Tap("DropCancel")); }, nullptr, "DropHard"},
      {"Esc", [&] {
         game_.Runtime().GetInput().SetKey(engine::KeyEscape, true);
         game_.Runtime().Frame(kFrame);
         game_.Runtime().GetInput().SetKey(engine::KeyEscape, false);
       }, nullptr, "DropHard"},
      {"EASY tapped", [&] { ASSERT_TRUE(Tap("DropEasy")); }, "easy", "DropHard"},
      {"NORMAL tapped", [&] { ASSERT_TRUE(Tap("DropNormal")); }, "normal", "DropEasy"},
  };
  SongDrop& drop = Drop(program);
  game_.Runtime().Frame(kFrame);
  const std::optional<glm::vec2> songsAt = game_.Session().ButtonCentre("Songs");
  ASSERT_TRUE(songsAt);
  const glm::vec2 songs = *songsAt;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::LogCapture log;
    DropFile(song, nullptr);
    ASSERT_TRUE(drop.Choosing());
    EXPECT_FALSE(drop.Busy()) << "no import before the choice";
    EXPECT_TRUE(gold(c.marked));
    for (const char* other : {"DropEasy", "DropNormal", "DropHard"}) {
      if (std::string(other) != c.marked) {
        EXPECT_FALSE(gold(other)) << other;
      }
    }
    const std::string screen = game_.Session().State(0).screen;
    TapAt(songs);  // beside the panel, on the start screen's button
    EXPECT_EQ(game_.Session().State(0).screen, screen) << "the button below the panel was not pressed";
    DropFile((files_.Path() / "Other.wav").string(), nullptr);
    EXPECT_TRUE(log.Contains("import: still choosing how to import " + song + "; " +
                             (files_.Path() / "Other.wav").string() + " is passed over"));
    ASSERT_TRUE(drop.Choosing()) << "still asking, for the first file";
    c.answer();
    EXPECT_FALSE(drop.Choosing());
    ASSERT_TRUE(FramesUntil([&] { return !drop.Busy(); }));
    if (c.word) {
      EXPECT_EQ(argsOfLastImport(), (std::vector<std::string>{"--import", song, "--data-dir", data_.Path().string(),
                                                              "--difficulty", c.word}));
      EXPECT_EQ(game_.Runtime().Prefs().GetString(DropDifficultyChoice::kPreference), c.word);
    } else {
      EXPECT_FALSE(fs::exists(data_.Path() / "args")) << "nothing was imported";
      EXPECT_TRUE(log.Contains("import: " + song + " is not imported (cancelled)"));
      EXPECT_FALSE(drop.BarShown());
    }
    Frames(SongDrop::kShowDone + 0.1f);
  }
}

// Another window, or the command line, is importing into the same data folder: the dropped
// file's import is refused at once and the bar says why.
TEST_F(SongDropTest, AnImportIntoAFolderAnotherImportHoldsIsRefusedOnTheBar) {
  const songimport::ImportLock other = songimport::ImportLock::Take(data_.Path());
  const fs::path song = files_.Path() / "Beat Drop.wav";
  std::ofstream(song, std::ios::binary) << testing_support::WavBytes(testing_support::BeatSong(120, 32, 22050), 1, 22050);
  engine::LogCapture log;
  SongDrop& drop = Drop(BEATSKATE_PROGRAM);
  DropFile(song.string());
  ASSERT_TRUE(FramesUntil([&] { return !drop.Busy(); }));
  Frames(0.1f);
  EXPECT_EQ(drop.Status(), "Another song is being imported into " + data_.Path().string() +
                               " right now; try again when it is done.");
  EXPECT_TRUE(drop.BarShown());
  EXPECT_EQ(Levels(), 3u);
  EXPECT_FALSE(fs::exists(data_.Path() / "Music" / "BGM" / "Beat Drop.ogg"));
}

TEST_F(SongDropTest, TheProgramImportsADroppedSongAndTheSongListGetsItsCard) {
  const fs::path song = files_.Path() / "Beat Drop.wav";
  std::ofstream(song, std::ios::binary) << testing_support::WavBytes(testing_support::BeatSong(120, 32, 22050), 1, 22050);
  engine::LogCapture log;
  SongDrop& drop = Drop(BEATSKATE_PROGRAM);
  DropFile(song.string(), "DropHard");
  ASSERT_TRUE(FramesUntil([&] { return !drop.Busy(); }));
  std::string said;
  for (const std::string& line : log.Texts()) said += line + "\n";
  EXPECT_EQ(drop.Status(), "Imported \"Beat Drop\": pick it in the song list") << said;
  EXPECT_FLOAT_EQ(drop.Progress(), 1.0f);
  EXPECT_TRUE(fs::exists(data_.Path() / "Music" / "BGM" / "Beat Drop.ogg"));
  ASSERT_EQ(Levels(), 4u);
  const std::vector<std::string> cards = testing_support::SongListTitles();
  ASSERT_EQ(cards.size(), 4u);
  EXPECT_EQ(cards.back(), "Beat Drop");
  EXPECT_EQ(songimport::StoredDifficulty(data_.Path(), "Beat Drop"), songimport::SongDifficulty::Hard)
      << "laid at the difficulty chosen on the window";
}

}  // namespace
