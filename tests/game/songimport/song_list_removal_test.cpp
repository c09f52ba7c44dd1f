// Removing a player's song from the song list while the game runs, tapped as a player taps: only
// imported songs' cards offer REMOVE; REMOVE only asks, and KEEP or a tap beside the question
// changes nothing; the question's REMOVE takes the song's files and row out (through the same
// removal as `--remove`), the cards follow, and the current level moves to one that exists (the
// removed one gives way to level 1, a later one follows its song); a removal the data folder's
// lock or the giver's own import refuses shows its sentence and changes nothing.
#include <gtest/gtest.h>

#include <filesystem>  // data folders
#include <optional>    // buttons found or not
#include <span>        // the analysis seam
#include <string>      // names
#include <tuple>       // the songs imported
#include <vector>      // card titles

#include "engine/app/runtime.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/ui/text_widget.h"
#include "game/data/game_data_manager.h"
#include "game/data/level_data.h"
#include "game/flow/game_manager.h"
#include "game/framework/savedata/game_data.h"
#include "game/songimport/import_lock.h"
#include "game/songimport/song_import.h"
#include "game/songimport/song_list_removal.h"
#include "game/support/song_files.h"
#include "game/support/song_game.h"
#include "game/track/game_object_manager.h"
#include "game/ui/game_music_ui.h"
#include "game/ui/ui_manager.h"

namespace song_list_removal_test {
namespace fs = std::filesystem;
using testing_support::GameOn;

constexpr int kRate = 16000;
constexpr float kFrame = 1.0f / 60.0f;

// "First" (level 4, 24 s) and "Second" (level 5, 30 s, Hard) imported once into a folder that
// each test copies.
struct Imported {
  static const Imported& Get() {
    static const Imported imported;
    return imported;
  }
  testing_support::ScratchFolder folder{"removal-imports"};
  std::size_t firstCubes = 0, secondCubes = 0;

private:
  Imported() {
    const engine::AppPaths paths = testing_support::GamePaths(folder.Path());
    for (const auto& [songName, songBpm, songSeconds] : {std::tuple{"First", 128.0, 24.0}, std::tuple{"Second", 150.0, 30.0}}) {
      const std::string name = songName;
      const double bpm = songBpm, seconds = songSeconds;  // named copies: a lambda takes no structured binding
      songimport::ImportOptions options;
      options.name = name;
      options.storeAsWav = true;
      if (name == "Second") options.difficulty = songimport::SongDifficulty::Hard;
      options.analyse = [bpm, seconds](std::span<const float>, int) { return testing_support::KnownAnalysis(bpm, seconds); };
      const songimport::ImportResult r =
          songimport::ImportSamples(testing_support::BeatSong(bpm, seconds, kRate), kRate, paths, options);
      (r.level == 4 ? firstCubes : secondCubes) = r.pickups + r.obstacles;
    }
  }
};

// The files of "NAME" in a data folder.
std::vector<fs::path> FilesOf(const fs::path& data, const std::string& name) {
  std::vector<fs::path> out;
  for (const fs::path& f : {data / "Music" / "BGM" / (name + ".wav"), data / (name + " road.csv"), data / (name + ".csv"),
                            data / (name + " difficulty.txt")})
    if (fs::exists(f)) out.push_back(f);
  return out;
}

// The game on a copy of the imports, at `current`, the song list open with a removal offered.
class SongListRemovalTest : public testing::Test {
protected:
  SongListRemovalTest() : data_("removal-data") {
    fs::copy(Imported::Get().folder.Path(), data_.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    game_.emplace(data_.Path());
  }
  void Open(int current, std::function<std::string()> busy = {}) {
    ASSERT_EQ(game_->Session().Load(), "");
    for (int level : {4, 5, current}) game_->Session().SelectLevel(level);  // both songs' tracks built
    removal_.emplace(testing_support::GamePaths(data_.Path()), std::move(busy), [this] { ++changed_; });
    removal_->Offer();
    Frame();
    ASSERT_TRUE(Tap("Songs"));
    ASSERT_EQ(game_->Session().State(0).screen, "GameMusicUI");
  }
  void TearDown() override {
    removal_.reset();
    game_.reset();
  }
  void Frame() { game_->Runtime().Frame(kFrame); }
  // A press and a release where the button named `name` is drawn; false when none is shown.
  bool Tap(const std::string& name) {
    const std::optional<glm::vec2> at = game_->Session().ButtonCentre(name);
    if (!at) return false;
    TapAt(*at);
    return true;
  }
  void TapAt(glm::vec2 at) {
    engine::Input& input = game_->Runtime().GetInput();
    input.SetPointer(true, at);
    Frame();
    input.SetPointer(false, at);
    Frame();
    Frame();
  }
  bool Asking() { return game_->Session().ButtonCentre("ConfirmRemove").has_value(); }
  std::string Detail() {
    engine::Node* detail = UIManager::ins()->GetUI<GameMusicUI>()->GetNode()->FindChild("RemoveQuestion/Panel/Detail");
    return detail ? detail->GetBehaviour<engine::TextWidget>()->text : "";
  }
  std::vector<std::string> Listing() {
    std::vector<std::string> out;
    for (const auto& row : GameDataManager::ins()->Get<LevelData>()->levelList) out.push_back(row->songName);
    return out;
  }

  testing_support::ScratchFolder data_;
  std::optional<GameOn> game_;
  std::optional<SongListRemoval> removal_;
  int changed_ = 0;
};

// The listing's song names (the shipped levels' cube tables, an imported song's own name).
const std::vector<std::string> kAll = {"Sunrise", "Neon", "Overdrive", "First", "Second"};

TEST_F(SongListRemovalTest, OnlyImportedCardsOfferItAndNeitherRemoveNorKeepNorATapBesideTakesAnything) {
  Open(1);
  const std::vector<std::string> titles = testing_support::SongListTitles();
  ASSERT_EQ(titles.size(), 5u);
  ASSERT_EQ(Listing(), kAll);
  EXPECT_FALSE(game_->Session().ButtonCentre("Remove#3")) << "two cards offer REMOVE, the imported ones";
  const std::optional<glm::vec2> first = game_->Session().ButtonCentre("Remove#1");
  const std::optional<glm::vec2> fourth = game_->Session().ButtonCentre("Card#4");
  const std::optional<glm::vec2> card = game_->Session().ButtonCentre("Card#2");  // beside the question
  ASSERT_TRUE(first && fourth && card);
  EXPECT_NEAR(first->y, fourth->y, 48.0f) << "on the fourth card, First's";

  // REMOVE asks; a tap beside the question, a second tap where REMOVE was, and KEEP take nothing.
  enum class Asks { Still, No, Either };
  struct Stray {
    const char* what;
    std::function<void()> tap;
    Asks after;  // whether the question is still open after the tap
  };
  const Stray strays[] = {
      {"beside the question, on a card", [&] { TapAt(*card); }, Asks::Still},
      // Nothing there, or KEEP, depending on where the card lies in the list.
      {"where the card's REMOVE was", [&] { TapAt(*first); }, Asks::Either},
      {"KEEP", [&] { ASSERT_TRUE(Tap("KeepSong")); }, Asks::No},
  };
  for (const Stray& stray : strays) {
    SCOPED_TRACE(stray.what);
    ASSERT_TRUE(Tap("Remove#1"));
    EXPECT_EQ(game_->Session().State(0).screen, "GameMusicUI") << "the card's own button was not pressed";
    EXPECT_EQ(game_->Session().CurrentLevel(), 1);
    ASSERT_TRUE(Asking());
    stray.tap();
    if (stray.after != Asks::Either) {
      EXPECT_EQ(Asking(), stray.after == Asks::Still);
    }
    EXPECT_EQ(Listing(), kAll);
    EXPECT_EQ(FilesOf(data_.Path(), "First").size(), 4u);
    EXPECT_EQ(game_->Session().CurrentLevel(), 1);
    if (Asking()) {
      ASSERT_TRUE(Tap("KeepSong"));
    }
  }
  EXPECT_EQ(changed_, 0);
  // The question goes with the list.
  ASSERT_TRUE(Tap("Remove#1"));
  UIManager::ins()->GetUI<GameMusicUI>()->ReturnMain();
  Frame();
  ASSERT_TRUE(Tap("Songs"));
  EXPECT_FALSE(Asking()) << "no question waiting on a list shown again";
}

// Where the game stands when "First" (level 4) is removed, and where it must be after.
struct Standing {
  int current;
  int after;              // the current level after the removal
  const char* afterSong;  // ... and its song
};

TEST_F(SongListRemovalTest, ConfirmedItTakesTheSongsFilesAndRowAndTheCurrentLevelMovesToOneThatExists) {
  const Standing cases[] = {{2, 2, "Neon"}, {4, 1, "Sunrise"}, {5, 4, "Second"}};
  for (const Standing& c : cases) {
    SCOPED_TRACE(c.current);
    TearDown();
    fs::remove_all(data_.Path());
    fs::copy(Imported::Get().folder.Path(), data_.Path(), fs::copy_options::recursive);
    game_.emplace(data_.Path());
    changed_ = 0;
    Open(c.current);
    ASSERT_EQ(game_->Session().CurrentLevel(), c.current);
    ASSERT_TRUE(Tap("Remove#1"));
    ASSERT_TRUE(Tap("ConfirmRemove"));
    EXPECT_FALSE(Asking());
    EXPECT_EQ(changed_, 1);
    EXPECT_TRUE(FilesOf(data_.Path(), "First").empty());
    EXPECT_EQ(FilesOf(data_.Path(), "Second").size(), 4u) << "the other song is whole";
    const std::vector<std::string> left = {"Sunrise", "Neon", "Overdrive", "Second"};
    EXPECT_EQ(Listing(), left);
    EXPECT_EQ(testing_support::SongListTitles(), left);
    EXPECT_EQ(GameData::Ins()->Level, c.after);
    ASSERT_EQ(GameDataManager::ins()->Get<LevelData>()->levelList[c.after - 1]->songName, c.afterSong);
    if (c.after == 4) {
      EXPECT_EQ(GameObjectManager::ins()->CubeList->size(), Imported::Get().secondCubes) << "the track is Second's";
    }
    EXPECT_FALSE(GameObjectManager::ins()->IsBuilt(5)) << "no track is left under a number past the listing";
    if (c.after != 4) {  // level 4 is Second now, on Second's track
      game_->Session().SelectLevel(4);
      EXPECT_EQ(GameData::Ins()->Level, 4);
      EXPECT_EQ(GameObjectManager::ins()->CubeList->size(), Imported::Get().secondCubes) << "the track is Second's";
      game_->Session().SelectLevel(c.after);
    }
    EXPECT_TRUE(game_->Session().ButtonCentre("Remove#1")) << "Second's card still offers it";
    EXPECT_FALSE(game_->Session().ButtonCentre("Remove#2"));

    // The game started again on the folder finds the same.
    TearDown();
    game_.emplace(data_.Path());
    ASSERT_EQ(game_->Session().Load(), "");
    EXPECT_EQ(Listing(), left);
    EXPECT_EQ(game_->Session().CurrentLevel(), c.after);
  }
}

TEST_F(SongListRemovalTest, ARefusedRemovalShowsItsSentenceAndChangesNothing) {
  struct Case {
    const char* what;
    bool lockHeld;
    std::string busy;  // the giver's own import under way
  };
  const Case cases[] = {{"another import holds the folder", true, ""},
                        {"the page's own import runs", false, "A song is being added; remove songs once it is done."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    game_.emplace(data_.Path());
    changed_ = 0;
    Open(4, [&c] { return c.busy; });
    std::optional<songimport::ImportLock> other;
    if (c.lockHeld) other.emplace(songimport::ImportLock::Take(data_.Path()));
    ASSERT_TRUE(Tap("Remove#1"));
    ASSERT_TRUE(Tap("ConfirmRemove"));
    std::string said = Detail();
    for (char& ch : said) ch = ch == '\n' ? ' ' : ch;  // the sentence is broken into lines
    if (c.lockHeld) EXPECT_EQ(said.rfind("Another song is being imported into ", 0), 0u) << said;
    else EXPECT_EQ(said, c.busy);
    EXPECT_TRUE(game_->Session().ButtonCentre("CloseQuestion"));
    EXPECT_EQ(Listing(), kAll);
    EXPECT_EQ(FilesOf(data_.Path(), "First").size(), 4u);
    EXPECT_EQ(game_->Session().CurrentLevel(), 4);
    EXPECT_EQ(changed_, 0);
    ASSERT_TRUE(Tap("CloseQuestion"));
    EXPECT_FALSE(game_->Session().ButtonCentre("CloseQuestion"));
  }
}

}  // namespace song_list_removal_test
