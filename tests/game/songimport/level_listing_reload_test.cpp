// A level installed while the game runs is taken in: a new level gets its card and plays; a
// level replaced by a song imported again plays the new song on the new track, wherever the
// game is when the new files arrive. The imports are made beforehand into folders of their own
// (the running game cannot host an import's trial run: the window runs it in another process)
// and copied into the game's data folder, as the import's install would.
#include <gtest/gtest.h>

#include <filesystem>  // data folders
#include <fstream>     // song files
#include <span>        // the analysis seam
#include <sstream>     // table text
#include <string>      // names
#include <vector>      // card titles

#include "engine/app/runtime.h"
#include "engine/audio/audio_clip.h"
#include "engine/resources/resource_store.h"
#include "game/audio/music_manager.h"
#include "game/autoplay/level_run.h"
#include "game/data/csv_rules.h"
#include "game/data/game_data_manager.h"
#include "game/data/level_data.h"
#include "game/flow/game_manager.h"
#include "game/songimport/level_listing_reload.h"
#include "game/framework/savedata/game_data.h"
#include "game/runner/character_base.h"
#include "game/runner/player_manager.h"
#include "game/track/game_object_manager.h"
#include "game/songimport/desktop/song_file_import.h"
#include "game/support/song_files.h"
#include "game/support/song_game.h"

namespace {
namespace fs = std::filesystem;
using testing_support::GameOn;

constexpr int kSongRate = 16000;
const char* const kName = "Own Tune";

// One import of "Own Tune": its data folder and what it made.
struct Imported {
  fs::path folder;
  songimport::ImportResult result;
  std::size_t cubes = 0;  // rows of its cube table
  double seconds = 0;
};

// The song imported twice, as two takes of different lengths and tempos, each into a folder of
// its own; made once for the whole program.
class Takes {
public:
  static const Takes& Get() {
    static const Takes takes;
    return takes;
  }
  Imported first, second;

private:
  Takes() : files_("reload-files"), a_("reload-take-a"), b_("reload-take-b") {
    first = Import(a_.Path(), 128, 24);
    second = Import(b_.Path(), 150, 30);
  }
  Imported Import(const fs::path& folder, double bpm, double seconds) {
    const fs::path file = files_.Path() / (std::string(kName) + ".wav");
    std::ofstream(file, std::ios::binary) << testing_support::WavBytes(testing_support::BeatSong(bpm, seconds, kSongRate), 1, kSongRate);
    songimport::ImportOptions options;
    options.analyse = [=](std::span<const float>, int) { return testing_support::KnownAnalysis(bpm, seconds); };
    Imported out;
    out.folder = folder;
    out.result = songimport::ImportSong(file, testing_support::GamePaths(folder), options);
    out.seconds = seconds;
    std::ifstream table(folder / (std::string(kName) + ".csv"));
    std::stringstream text;
    text << table.rdbuf();
    out.cubes = Csv::CutRows(text.str()).size();
    return out;
  }
  testing_support::ScratchFolder files_, a_, b_;
};

// What the import's install puts in the data folder: the listing, the tables and the song.
void Install(const Imported& take, const fs::path& data) {
  fs::copy(take.folder, data, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

LevelRunReport Play(engine::Runtime& runtime, int level) {
  LevelRunOptions run;
  run.level = level;
  run.autoplay = true;
  return PlayLevel(runtime, run);
}

}  // namespace

TEST(LevelListingReload, ANewLevelGetsItsCardOnceAndPlays) {
  const Takes& takes = Takes::Get();
  testing_support::ScratchFolder data("reload-new");
  GameOn game(data.Path());
  ASSERT_EQ(game.Session().Load(), "");
  const std::vector<std::string> shipped = testing_support::SongListTitles();
  ASSERT_EQ(shipped.size(), 3u);

  Install(takes.first, data.Path());
  ReloadLevelListing(takes.first.result.level);
  ReloadLevelListing(takes.first.result.level);  // read twice: still one card a level
  game.Runtime().Frame(1.0f / 60.0f);            // the cards' first frame wires their buttons
  std::vector<std::string> want = shipped;
  want.push_back(kName);
  EXPECT_EQ(testing_support::SongListTitles(), want);
  ASSERT_EQ(GameDataManager::ins()->Get<LevelData>()->levelList.size(), 4u);

  const LevelRunReport r = Play(game.Runtime(), 4);
  SCOPED_TRACE(FormatReport(r));
  EXPECT_EQ(r.result, "win");
  EXPECT_EQ(r.pickups, static_cast<int>(takes.first.result.pickups));
  ASSERT_NE(MusicManager::ins()->BGM, nullptr);
  EXPECT_NEAR(MusicManager::ins()->BGM->Length(), takes.first.seconds, 0.1);
}

// Where the game is when the song of level 4, played before, is replaced.
enum class At { AnotherLevel, ItsStartScreen, ItsFailScreen };

TEST(LevelListingReload, AReplacedSongPlaysItsNewSamplesOnItsNewTrackWhereverTheGameIs) {
  const Takes& takes = Takes::Get();
  ASSERT_NE(takes.first.cubes, takes.second.cubes) << "the takes must tell their tracks apart";
  for (At at : {At::AnotherLevel, At::ItsStartScreen, At::ItsFailScreen}) {
    SCOPED_TRACE(static_cast<int>(at));
    testing_support::ScratchFolder data("reload-replace");
    Install(takes.first, data.Path());
    GameOn game(data.Path());
    ASSERT_EQ(game.Session().Load(), "");
    // Level 4 played before: its track built, its song loaded.
    GameManager::ins()->SelectLevel(4);
    const auto old = game.Runtime().Resources().LoadAsset<engine::AudioClip>(SongAssetPath(kName));
    ASSERT_NE(old, nullptr);
    ASSERT_EQ(GameObjectManager::ins()->CubeList->size(), takes.first.cubes);
    if (at == At::AnotherLevel) GameManager::ins()->SelectLevel(1);
    if (at == At::ItsFailScreen) {
      PlayerManager::ins()->currentCharacter()->MoveType = CharacterMoveType::Fail;
      GameManager::ins()->GameFail();
    }

    Install(takes.second, data.Path());
    ReloadLevelListing(4);
    EXPECT_EQ(testing_support::SongListTitles().size(), 4u);
    switch (at) {
      case At::AnotherLevel: EXPECT_FALSE(GameObjectManager::ins()->IsBuilt(4)) << "its old track is gone"; break;
      case At::ItsStartScreen:
        EXPECT_EQ(GameObjectManager::ins()->CubeList->size(), takes.second.cubes) << "built again at once";
        break;
      case At::ItsFailScreen:
        EXPECT_EQ(GameObjectManager::ins()->CubeList->size(), takes.first.cubes) << "kept while its end screen shows";
        GameManager::ins()->GameAgain();  // the fail screen's button
        EXPECT_EQ(GameObjectManager::ins()->CubeList->size(), takes.second.cubes) << "built again for the replay";
        break;
    }
    EXPECT_NEAR(old->Length(), takes.first.seconds, 0.1) << "whoever held the old song keeps it whole";

    const LevelRunReport r = Play(game.Runtime(), 4);
    SCOPED_TRACE(FormatReport(r));
    EXPECT_EQ(r.result, "win");
    EXPECT_EQ(r.totalPickups, static_cast<int>(takes.second.result.pickups));
    EXPECT_EQ(GameObjectManager::ins()->CubeList->size(), takes.second.cubes);
    ASSERT_NE(MusicManager::ins()->BGM, nullptr);
    EXPECT_NE(MusicManager::ins()->BGM.get(), old.get());
    EXPECT_NEAR(MusicManager::ins()->BGM->Length(), takes.second.seconds, 0.1) << "the new song's samples";
  }
}
