/*
 * Carries out the session's calls by holding one engine runtime and handing the work to the level
 * driver, the run pilot, the managers and the report readers. Construction makes the runtime and
 * adds the input sources, Load brings up the start scene, and from then on a run is fed before
 * each engine frame and looked at after it. Calls that go through ins() reach the current
 * runtime's instances, while the driver and the pilot are handed this session's runtime_ directly.
 */
#include "game/game_session.h"

#include <set>           // songs named once
#include <system_error>  // looking for imported songs
#include <utility>       // moving the configuration

#include "engine/app/engine_setup.h"                    // the engine's classes
#include "engine/input/input.h"                         // the pointer
#include "engine/reflect/type_registry.h"               // the catalogue
#include "engine/scene/node.h"                          // pickups on the track
#include "game/audio/music_manager.h"                   // the songs' resource paths
#include "game/autoplay/level_driver.h"                 // a run played through the pointer
#include "game/autoplay/level_run.h"                    // loading, playing, the level choice
#include "game/autoplay/player_run_pilot.h"             // the player's runs steered
#include "game/autoplay/screen_button.h"                // buttons by name
#include "game/autoplay/state_report.h"                 // the page's view
#include "game/data/game_data_manager.h"                // the level listing
#include "game/data/level_data.h"
#include "game/data/table_records.h"                    // cube rows
#include "game/flow/game_manager.h"                     // choosing the level
#include "game/framework/expand/game_load_attribute.h"  // the start-up hooks
#include "game/framework/savedata/game_data.h"          // the current level
#include "game/framework/savedata/save_tool.h"          // the save shown or reset
#include "game/framework/singleton/debug_setting.h"     // the developer switches
#include "game/game_types.h"                            // the game's classes
#include "game/input/input_actions.h"                   // the player's devices
#include "game/input/pointer_actions.h"                 // ... the pointer first
#include "game/input/key_actions.h"                     // ... then the keys
#include "game/input/pad_actions.h"                     // ... and a game pad
#include "game/platform/platform_util.h"                // the quiet device
#include "game/track/cube_base.h"                       // pickups
#include "game/track/game_object_manager.h"             // the built level
#include "game/ui/start_ui.h"                           // shown after choosing
#include "game/ui/ui_manager.h"                         // screens

void GameSession::RegisterTypes(const std::function<void(engine::TypeRegistry&)>& extra) {
  engine::TypeRegistry& registry = engine::TypeRegistry::Main();
  engine::RegisterEngineTypes(registry);
  RegisterGameTypes(registry);
  // The default argument is an empty function, and calling one throws std::bad_function_call,
  // hence the test.
  if (extra) extra(registry);
  registry.Seal();
}

// The leading :: picks the free function of game_types.h. Without it the name would find this
// member and call itself without end.
void GameSession::RegisterGameTypes(engine::TypeRegistry& registry) { ::RegisterGameTypes(registry); }

// ShowSave and ResetSave must name the same file, so a new file name has to go into both.
int GameSession::ShowSave(const std::filesystem::path& dataFolder, std::ostream& out) {
  return Vantro::SaveData::ShowSave(dataFolder / "prefs.json", out);
}

int GameSession::ResetSave(const std::filesystem::path& dataFolder, std::ostream& out) {
  return Vantro::SaveData::ResetSave(dataFolder / "prefs.json", out);
}

GameSession::GameSession(SessionConfig config) {
  // This session's runtime does not exist yet, so a hook run here cannot count on the session's
  // slots or single instances.
  GameLoadAttribute::BeforeGameLoad();
  runtime_ = std::make_unique<engine::Runtime>(std::move(config.runtime));
  // ReadActions asks the sources in the order they are added and lets a later aim replace an
  // earlier one, so moving these lines can change which device steers.
  AddActionSource(*runtime_, std::make_shared<PointerActions>());  // the player's first device
  AddActionSource(*runtime_, std::make_shared<KeyActions>());
  AddActionSource(*runtime_, std::make_shared<PadActions>());
  // Only config.runtime was moved from above, so quietDevice still holds the caller's choice.
  if (config.quietDevice) PlatformUtil::Use(std::make_unique<PlatformUtil>());
}

GameSession::~GameSession() {
  // The driver and the pilot go first, while the runtime they work on still stands.
  driver_.reset();
  playerPilot_.reset();
  runtime_.reset();
}

std::string GameSession::Load() {
  loadError_ = LoadStartScene(*runtime_);
  // Both results are overwritten by each call, so a second Load that fails also turns Loaded()
  // false.
  loaded_ = loadError_.empty();
  if (loaded_) {
    // The hooks run in this order and only on a loaded game; after a failure neither runs.
    GameLoadAttribute::AfterGameLoad();
    GameLoadAttribute::GameLoad();
  }
  return loadError_;
}

std::string GameSession::LevelChoiceError(int level) const { return ::LevelChoiceError(level); }

int GameSession::CurrentLevel() const { return GameData::Ins()->Level; }

void GameSession::SelectLevel(int level) {
  GameManager::ins()->SelectLevel(level);
  UIManager::ins()->GetUI<StartUI>()->Show();
}

// The member hides the free function of the same name, so this two-argument call would not compile
// without the ::.
LevelRunReport GameSession::PlayLevel(const LevelRunOptions& options) { return ::PlayLevel(*runtime_, options); }

// A second call replaces the earlier driver, and its report goes with it.
void GameSession::DriveRun(const LevelRunOptions& options) { driver_ = std::make_unique<LevelDriver>(options); }

void GameSession::BeforeFrame(float dt) {
  // A driven run goes before the pilot. The driver is kept after its run is done, so once DriveRun
  // was called the pilot is no longer fed.
  if (driver_) driver_->BeforeFrame(*runtime_, dt);
  else if (playerPilot_) playerPilot_->BeforeFrame(*runtime_, dt);
}

void GameSession::AfterFrame(float dt) {
  if (driver_) driver_->AfterFrame(*runtime_, dt);
}

RunProgress GameSession::Progress() const {
  RunProgress p;
  // With no driver the defaults go back untouched; driven is set only past this point.
  if (!driver_) return p;
  p.driven = true;
  p.done = driver_->Done();
  p.quitRequested = driver_->QuitRequested();
  p.framesSinceEnd = driver_->FramesSinceEnd();
  p.report = driver_->Report();
  return p;
}

std::vector<int> GameSession::PickupsLeft() const {
  std::vector<int> left;
  GameObjectManager* world = GameObjectManager::ins();
  for (std::size_t i = 0; i < world->CubeList->size(); ++i) {
    CubeBase* cube = world->Cube(i);
    // The null test comes first because the others go through the pointer. What is kept is the
    // table index, not the position i: cubes with indices 4, 5 and 6, of which 5 is hidden, give 4
    // and 6.
    if (cube && cube->CubeInfo->type != "dead" && cube->GetNode()->ShownSelf()) left.push_back(cube->CubeInfo->index);
  }
  return left;
}

void GameSession::AutopilotPlayerRuns(bool on) {
  if (!on && playerPilot_) {
    // A finger the pilot kept down comes off.
    engine::Input& input = runtime_->GetInput();
    // The pointer is released at its own position, so lifting it does not also move it.
    if (input.PointerHeld()) input.SetPointer(false, input.PointerPosition());
  }
  // Switching on while already on puts a fresh pilot in place of the old one, without the old
  // one's state.
  playerPilot_ = on ? std::make_unique<PlayerRunPilot>() : nullptr;
}

std::optional<glm::vec2> GameSession::ButtonCentre(const std::string& name) const {
  return ShownButtonCentre(*runtime_, name);
}

StateReport GameSession::State(int64_t frames) const { return ReadStateReport(frames); }

std::vector<SongToFetch> GameSession::SongsToFetch() const {
  const auto& rows = GameDataManager::ins()->Get<LevelData>()->levelList;
  std::vector<std::string> names;
  std::set<std::string> seen;
  const int current = CurrentLevel();
  // Levels count from 1 and rows from 0, so level 3 reads rows[2]. The lower test keeps level 0
  // from reading before the first row; a level outside the listing puts no song first.
  if (current >= 1 && static_cast<std::size_t>(current) <= rows.size()) {
    names.push_back(rows[static_cast<std::size_t>(current - 1)]->musicName);
    seen.insert(names.back());
  }
  // The second part of insert's answer is true only for a name not met before. With songs a, b, a,
  // c and level 2 current, the names come out as b, a, c.
  for (const auto& row : rows)
    if (seen.insert(row->musicName).second) names.push_back(row->musicName);
  // An imported song is in the player's data folder, which the game reads first.
  const std::filesystem::path data = runtime_->Paths().persistentData;
  std::vector<SongToFetch> out;
  for (const std::string& name : names) {
    // With an error code exists() does not throw; a path that cannot be looked at counts as
    // absent, so its song stays on the list.
    std::error_code ec;
    bool imported = false;
    // One of the two files is enough, and once one is found the other is not looked for.
    for (const char* extension : {".ogg", ".wav"})
      imported = imported || std::filesystem::exists(data / (SongAssetPath(name) + extension), ec);
    if (!imported) out.push_back({name, SongAssetPath(name)});
  }
  return out;
}

void GameSession::SetDebug(bool open, int level, bool invincible) {
  auto debug = DebugSetting::ins();
  // Without the setting asset there is nothing to switch, and the call leaves everything as it
  // was.
  if (!debug) return;
  // The values go into the shared instance in memory, where later readers of ins() find them. The
  // level is stored even when open is false.
  debug->IsOpenDebug = open;
  debug->Level = level;
  debug->IsInvincible = invincible;
}
