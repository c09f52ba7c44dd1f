// Scene decoration: small behaviours that scenery and character nodes carry. Rotate spins a
// node about the vertical at 100 degrees a second; BlockRotation holds a node level; WaterMove
// keeps a water surface under the camera; SetSceneRender applies the skybox and fog once on its
// first frame; Trail keeps a node on another's position; SkinPart dresses a skinned model in a
// clothes node's mesh and materials. None is called by game code.
#pragma once

#include <cstdint>  // the fog mode's values
#include <memory>   // the skybox material

#include <glm/vec3.hpp>  // angles

#include "engine/core/colour.h"      // fog colour
#include "engine/core/enum_info.h"   // fog mode names
#include "engine/core/object.h"      // liveness of followed nodes
#include "engine/scene/behaviour.h"  // base

namespace engine {
class Material;
class Node;
}  // namespace engine

// The node a follower's field names, answered null once that node has been destroyed. The
// field is a plain pointer (content sets it); a liveness handle is taken the first time a new
// pointer is seen, so a node destroyed and released later is never read again.
class FollowedNode {
public:
  engine::Node* Get(engine::Node* field);

private:
  engine::Node* seen_ = nullptr;
  engine::Ref<engine::Node> live_;
};

enum class SceneFogMode : int32_t { Linear = 0, Exponential = 1, ExponentialSquared = 2 };

template <>
struct engine::EnumInfo<SceneFogMode> {
  using E = SceneFogMode;
  static constexpr std::string_view name = "SceneFogMode";
  static constexpr engine::EnumMember<E> members[] = {
      {E::Linear, "Linear"}, {E::Exponential, "Exponential"}, {E::ExponentialSquared, "ExponentialSquared"}};
};

class Rotate : public engine::Behaviour {
public:
  glm::vec3 angle{0.0f};

protected:
  void OnFirstFrame() override;
  void OnFrame() override;
};

class BlockRotation : public engine::Behaviour {
protected:
  void OnFrame() override;
};

class WaterMove : public engine::Behaviour {
public:
  engine::Node* cam = nullptr;
  float water_y = -4.5f;

protected:
  void OnFrame() override;

private:
  FollowedNode followed_;
};

class SetSceneRender : public engine::Behaviour {
public:
  std::shared_ptr<engine::Material> skyMaterial;
  bool isFog = false;
  engine::Colour fogColor;
  SceneFogMode sceneFogMode = SceneFogMode::Linear;
  float linearSrart = 20.0f;
  float linearEnd = 100.0f;
  float exponential_Density = 0.02f;
  float exponentialSquared_Density = 0.02f;

  void Apply();

protected:
  void OnFirstFrame() override { Apply(); }
};

class Trail : public engine::Behaviour {
public:
  engine::Node* target = nullptr;

protected:
  void OnFrame() override;

private:
  FollowedNode followed_;
};

class SkinPart : public engine::Behaviour {
public:
  engine::Node* currentClothes = nullptr;
  engine::Node* defaultClothes = nullptr;

  void SetClothes(engine::Node* clothes);
  void ResetClothes();
};
