/*
 * Chooses each step between the shadow and the landing mark from the runner's state and the type
 * of its current piece, then places the mark.
 */
#include "game/runner/runner_shadow.h"

#include "engine/scene/node.h"               // shown, placed
#include "game/runner/feet_model.h"          // the body's sway
#include "game/track/air_road.h"             // flights
#include "game/track/game_object_manager.h"  // the runner's piece

namespace {
constexpr float kMarkLift = 0.03f;  // over the pad, under the feet's contact
}  // namespace

glm::vec3 RunnerShadow::LandingPoint(const glm::vec3& flightEnd, const glm::vec3& right, float aniStep) {
  return flightEnd + right * FeetModel::BodyOffset(aniStep) + glm::vec3(0.0f, kMarkLift, 0.0f);
}

void RunnerShadow::Place(CharacterMoveType state, std::size_t piece, float aniStep, const engine::Node& runner) {
  const bool crashed = state == CharacterMoveType::Fail;
  // Only a moving runner can be in a flight, so a crash on an AirRoad gives null here and hides
  // both.
  const auto* flight =
      state == CharacterMoveType::Move ? dynamic_cast<const AirRoad*>(GameObjectManager::ins()->Road(piece)) : nullptr;
  GetNode()->SetShown(!crashed && !flight);
  if (!Landing) return;
  Landing->SetShown(flight != nullptr);
  // Without a RoadEnd the mark is still shown, at the position it last had.
  if (flight && flight->RoadEnd)
    Landing->SetPosition(LandingPoint(flight->RoadEnd->Position(), runner.Right(), aniStep));
}
