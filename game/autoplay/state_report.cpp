/*
 * Fills one StateReport from the live game's singletons and turns a report into JSON text. The
 * reading goes from the loaded UI through level, score and song to the runner, and returns early
 * when the UI or the runner is missing. What was not reached keeps the value a fresh StateReport
 * has, so the caller gets a partial report and not an error.
 */
#include "game/autoplay/state_report.h"

#include <nlohmann/json.hpp>  // the text

#include "engine/app/runtime.h"                   // whether the game is there
#include "engine/core/enum_info.h"                // the runner state's name
#include "engine/scene/node.h"                    // positions, shown screens
#include "game/audio/music_manager.h"             // the song as heard
#include "game/data/table_records.h"              // piece start times
#include "game/flow/shared/game_enums.h"          // the runner state
#include "game/framework/savedata/game_data.h"    // the level
#include "game/runner/collider_event.h"           // the feet
#include "game/runner/normal_character.h"         // the runner
#include "game/runner/player_manager.h"           // the runner
#include "game/track/game_object_manager.h"       // the pieces
#include "game/track/road_base.h"                 // a piece's data
#include "game/ui/game_ui.h"                      // the score
#include "game/ui/ui_manager.h"                   // the screens

StateReport ReadStateReport(int64_t frames) {
  StateReport r;
  r.frames = frames;
  engine::Runtime* runtime = engine::Runtime::TryCurrent();
  // A UIManager in the scene stands for a loaded game; the ins() calls below wait for it.
  if (!runtime || !runtime->GetScene().FindBehaviour<UIManager>()) return r;
  for (const auto& [name, node] : UIManager::ins()->uiDic)
    if (node.Get() && node.Get()->ShownSelf()) {
      // The report has room for one name, so the first shown screen in uiDic's order wins.
      r.screen = name;
      break;
    }
  r.level = GameData::Ins()->Level;
  if (GameUI* ui = UIManager::ins()->GetUI<GameUI>()) r.score = ui->_score;
  if (const SongHearing song = MusicManager::ins()->Song(); song.asked) r.songSeconds = song.heard;
  auto* runner = dynamic_cast<NormalCharacter*>(PlayerManager::ins()->currentCharacter());
  if (!runner) return r;
  r.runner = engine::EnumName(runner->MoveType);
  r.sway = runner->aniStep;
  // The middle between the feet: x of -1.0 and 2.0 gives 0.5.
  if (runner->Root_L && runner->Root_R)
    r.x = (runner->Root_L->GetNode()->Position().x + runner->Root_R->GetNode()->Position().x) / 2.0;
  // A piece time of 12500 with an addTime of 0.25 gives 12.75 seconds.
  if (runner->MoveType != CharacterMoveType::Stay)
    if (RoadBase* road = GameObjectManager::ins()->Road(static_cast<std::size_t>(runner->index)))
      r.runSeconds = road->Data()->time / 1000.0 + runner->addTime;
  return r;
}

std::string StateReportJson(const StateReport& r) {
  const nlohmann::json j = {{"frames", r.frames}, {"screen", r.screen},  {"level", r.level}, {"runSeconds", r.runSeconds}, {"songSeconds", r.songSeconds},
                            {"score", r.score},   {"runner", r.runner}, {"x", r.x},            {"sway", r.sway}};
  return j.dump();
}
