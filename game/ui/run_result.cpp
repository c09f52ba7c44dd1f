#include "game/ui/run_result.h"

#include <algorithm>  // clamp
#include <cmath>      // floor

#include "engine/scene/node.h"               // collected pickups are hidden
#include "game/runner/normal_character.h"    // where the runner got to
#include "game/runner/player_manager.h"      // the runner
#include "game/track/road_base.h"            // the pieces' times
#include "game/track/cube_base.h"            // the cubes
#include "game/track/game_object_manager.h"  // the current level's lists
#include "game/ui/game_ui.h"                 // the score
#include "game/ui/ui_manager.h"              // the in-game screen

int ProgressPercent(float trackMs, float lastPieceMs, bool won) {
  if (won || lastPieceMs <= 0.0f) return 100;
  const double share = std::floor(100.0 * static_cast<double>(trackMs) / static_cast<double>(lastPieceMs));
  return static_cast<int>(std::clamp(share, 0.0, 100.0));
}

RunResult ReadRunResult(bool won) {
  RunResult r;
  GameObjectManager* world = GameObjectManager::ins();
  for (std::size_t i = 0; i < world->CubeList->size(); ++i) {
    CubeBase* c = world->Cube(i);
    if (!c || c->CubeInfo->type == "dead") continue;
    ++r.totalPickups;
    if (!c->GetNode()->ShownSelf()) ++r.pickups;
  }
  if (GameUI* ui = UIManager::ins()->GetUI<GameUI>()) r.score = ui->_score;
  // Where the runner stands on the track: the start of its piece and the time into it.
  float trackMs = 0.0f;
  const auto* runner = dynamic_cast<const NormalCharacter*>(PlayerManager::ins()->currentCharacter());
  if (runner)
    if (RoadBase* road = world->Road(static_cast<std::size_t>(runner->index)))
      trackMs = road->Data()->time + runner->addTime * 1000.0f;
  RoadBase* last = world->RoadList->empty() ? nullptr : world->Road(world->RoadList->size() - 1);
  r.percent = ProgressPercent(trackMs, last ? last->Data()->time : 0.0f, won);
  return r;
}

std::string ScoreText(const RunResult& r) { return std::to_string(r.score); }

std::string PickupsText(const RunResult& r) {
  return "Pickups " + std::to_string(r.pickups) + " of " + std::to_string(r.totalPickups);
}

std::string ProgressText(const RunResult& r) { return std::to_string(r.percent) + " % of the song"; }
