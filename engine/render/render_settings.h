// Render settings: the scene-wide look — fog, the skybox material, the ambient light and the
// sun — that every drawn frame reads.
//
// Does: hold plain values the game and the scene decoration set (the colour themes change the
// fog colour, the start-up decoration sets the fog mode, distances and the skybox). The Runtime
// owns one; the scene renderer copies it into each frame. Does not: draw or validate.
#pragma once

#include <memory>  // the skybox material

#include <glm/vec3.hpp>  // the sun's direction

#include "engine/core/colour.h"  // fog, ambient and sun colours

namespace engine {

class Material;

enum class FogMode { Linear = 0, Exponential = 1, ExponentialSquared = 2 };

struct FogSettings {
  bool enabled = false;
  Colour colour{0.5f, 0.5f, 0.5f, 1.0f};
  FogMode mode = FogMode::Linear;
  float start = 0.0f;   // linear: distance where fog begins
  float end = 300.0f;   // linear: distance where fog is complete
  float density = 0.01f;  // exponential modes

  // The distance beyond which the fog hides everything (it covers at least 255/256 of a
  // colour); used to cull what cannot be seen. Infinity while fog is off.
  float OpaqueDistance() const;
  // How much of the surface colour survives at a distance (1 = no fog, 0 = all fog).
  float Visibility(float distance) const;
};

struct RenderSettings {
  FogSettings fog;
  std::shared_ptr<Material> skybox;  // none: the camera's clear colour shows
  Colour ambient{0.35f, 0.35f, 0.4f, 1.0f};
  Colour sunColour{0.8f, 0.8f, 0.75f, 1.0f};
  glm::vec3 sunDirection{-0.3f, -1.0f, 0.4f};  // the way the light travels, world space
};

}  // namespace engine
