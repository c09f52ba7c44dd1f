// Fixed resource paths and numbers of the game. Only CharacterPath is read (by the runner's
// creation); the others are kept as the game declares them.
#pragma once

#include <string_view>  // paths

struct ConstClass {
  static constexpr std::string_view CharacterPath = "Prefabs/Role/Character";
  static constexpr std::string_view CubePath = "Prefabs/NormalCube";
  static constexpr std::string_view EndPath = "Prefabs/End";
  static constexpr std::string_view RoadPath = "Prefabs/Road";
  static constexpr float CarMoveRadio = 1.0f;
  static constexpr float CubePosRadio = 1.5f;
  static constexpr float InitCubeDis = 500.0f;
  static constexpr float IntervalCubeDis = 50.0f;
  static constexpr float Accuracy = 0.0f;
};
