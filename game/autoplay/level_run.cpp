/*
 * Loads the start scene, plays one level to its end and puts the outcome into words. PlayLevel
 * only steps frames: a LevelDriver feeds input before each one and judges it afterwards, and its
 * Done phase ends the loop. LoadStartScene comes first, since the driver works on the loaded
 * game's managers and screens.
 */
#include "game/autoplay/level_run.h"

#include <cstdio>  // the report line
#include <string>  // the level choice

#include "engine/app/runtime.h"               // frames
#include "engine/resources/resource_store.h"  // the start scene
#include "game/autoplay/level_driver.h"       // the run, frame by frame
#include "game/data/game_data_manager.h"      // the level listing
#include "game/data/level_data.h"
#include "game/flow/game_manager.h"           // the load sequence

std::string LoadStartScene(engine::Runtime& runtime) {
  engine::Node* scene = runtime.Resources().Instantiate("Scenes/Start");
  if (!scene) return "the start scene Scenes/Start could not be loaded (see the RES line above)";
  GameManager* game = runtime.GetScene().FindBehaviour<GameManager>();
  if (!game) return "the start scene has no GameManager";
  return game->loadError;
}

LevelRunReport PlayLevel(engine::Runtime& runtime, const LevelRunOptions& options) {
  LevelDriver driver(options);
  while (!driver.Done()) {
    driver.BeforeFrame(runtime, options.frameTime);
    // A level that cannot be entered, or a missing start control, finishes the run inside
    // BeforeFrame; no frame is stepped after that.
    if (driver.Done()) break;
    runtime.Frame(options.frameTime);
    driver.AfterFrame(runtime, options.frameTime);
  }
  return driver.Report();
}

std::string FormatReport(const LevelRunReport& r) {
  char buf[320];
  char from[64] = "";
  if (r.section > 0) std::snprintf(from, sizeof from, " from section %d at %.3f s", r.section, r.startSeconds);
  // snprintf cuts text that outgrows the buffer, so a long result shortens the line. The report's
  // `error` is not part of it.
  std::snprintf(buf, sizeof buf, "level %d%s: %s, score %d, pickups %d/%d, run %.3f s (song %.3f s), %lld frames, sway %.3f",
                r.level, from, r.result.c_str(), r.score, r.pickups, r.totalPickups, r.runSeconds, r.songSeconds,
                static_cast<long long>(r.frames), r.sway);
  return buf;
}

std::string LevelChoiceError(int level) {
  const std::size_t count = GameDataManager::ins()->Get<LevelData>()->levelList.size();
  // With three levels listed, 3 passes and 4 is refused; without the lower bound, 0 would pass
  // too.
  if (level >= 1 && static_cast<std::size_t>(level) <= count) return "";
  const std::string there = count == 0   ? "LevelData.csv lists no level"
                            : count == 1 ? "LevelData.csv lists level 1 only"
                                         : "LevelData.csv lists levels 1 to " + std::to_string(count);
  return "--level " + std::to_string(level) + ": there is no such level; " + there;
}
