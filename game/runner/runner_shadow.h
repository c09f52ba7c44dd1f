// RunnerShadow: where the skater is on the road. On the shadow's node (a soft dark disc under
// the figure's body, so it follows the sway and the slope of a ramp or dip); the runner places
// it after each step. On the road the shadow shows under the feet; in a flight the shadow goes
// and the landing mark shows instead, on the flight's landing pad at the flight's end, across
// the track where the body is swayed to now (the sway is kept through the flight, so that is
// where the feet come down). After a crash neither shows (the figure lies on the road). Does
// not: cast a real shadow or follow lights.
#pragma once

#include <cstddef>  // the piece's index

#include <glm/vec3.hpp>  // the landing point

#include "engine/scene/behaviour.h"       // base
#include "game/flow/shared/game_enums.h"  // the runner's state

namespace engine {
class Node;
}

class RunnerShadow : public engine::Behaviour {
public:
  engine::Node* Landing = nullptr;  // the landing mark, set by the template

  // Shows the shadow or the landing mark for the runner in `state` on the current level's piece
  // `piece`, swayed by `aniStep`, its root node `runner`.
  void Place(CharacterMoveType state, std::size_t piece, float aniStep, const engine::Node& runner);

  // Where the feet come down at the end of a flight ending at `flightEnd`, the runner's right
  // being `right`, with the body swayed by `aniStep`: just above the pad.
  static glm::vec3 LandingPoint(const glm::vec3& flightEnd, const glm::vec3& right, float aniStep);
};
