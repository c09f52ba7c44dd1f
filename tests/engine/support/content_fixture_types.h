// The classes the content tests load from their fixture files (tests/engine/resources/fixtures):
// the resource store's (ResFixture.*) and the content kinds' (KindFixture.*: every kind of
// field value, and the "kind asset" kind for ".kind" files). The fuzz target of content files
// registers the same classes, so the fixture files seed its corpus as they are.
#pragma once

#include <cstdint>      // integer fields of every width
#include <memory>       // settings and assets
#include <string>       // text fields
#include <string_view>  // enumeration names
#include <vector>       // list fields

#include <glm/glm.hpp>  // vector fields

#include "engine/core/colour.h"            // colour fields
#include "engine/core/object.h"            // settings and assets
#include "engine/reflect/enum_registry.h"  // enumeration names
#include "engine/reflect/type_registry.h"  // the registry filled
#include "engine/resources/template.h"     // template references
#include "engine/scene/behaviour.h"        // behaviours
#include "engine/scene/node.h"             // node references

namespace content_fixtures {

enum class ResKind { Walk, Fly };
enum class KindMode : uint8_t { Slow, Fast, Spin };

}  // namespace content_fixtures

template <>
struct engine::EnumInfo<content_fixtures::ResKind> {
  static constexpr std::string_view name = "ResKind";
  static constexpr EnumMember<content_fixtures::ResKind> members[] = {{content_fixtures::ResKind::Walk, "Walk"},
                                                                      {content_fixtures::ResKind::Fly, "Fly"}};
};

template <>
struct engine::EnumInfo<content_fixtures::KindMode> {
  static constexpr std::string_view name = "KindMode";
  static constexpr EnumMember<content_fixtures::KindMode> members[] = {{content_fixtures::KindMode::Slow, "Slow"},
                                                                       {content_fixtures::KindMode::Fast, "Fast"},
                                                                       {content_fixtures::KindMode::Spin, "Spin"}};
};

namespace content_fixtures {

class ResSetting : public engine::Object {
public:
  bool IsOpenDebug = true;
  int Level = 0;
  std::shared_ptr<ResSetting> Next;
};

class ResOtherSetting : public engine::Object {
public:
  int Level = 0;
};

class ResPiece : public engine::Behaviour {
public:
  int Length = 0;
  float Speed = 0.0f;
  bool Solid = false;
  std::string Label = "unset";
  ResKind Kind = ResKind::Walk;
  engine::Node* Target = nullptr;
  ResPiece* Peer = nullptr;
  std::shared_ptr<ResSetting> Config;

  // Where creation callbacks are recorded while a test looks (none otherwise): each line holds
  // what the callback saw of its own fields, its node's children and the piece it refers to.
  static std::vector<std::string>* created;

protected:
  void OnCreate() override;
};

class ResRoadBase : public engine::Behaviour {};
class ResCurve : public ResRoadBase {};
class ResDecor : public engine::Behaviour {};

class KindAsset : public engine::Object {
public:
  std::string bytes;
};

class KindActor;

struct KindPoint {
  int32_t Id = 0;
  glm::vec2 At{0.0f};
  std::vector<std::string> Tags;
};

struct KindLane {
  std::string Name;
  KindPoint Point;
  engine::Node* Marker = nullptr;
  KindActor* Actor = nullptr;
};

// A record and a setting class that share the simple name KindTwin.
struct KindTwin {
  int32_t Id = 0;
};
class KindOtherTwin : public engine::Object {};

class KindSetting : public engine::Object {
public:
  bool Flag = false;
  int8_t Small = 0;
  int64_t Big = 0;
  uint64_t Huge = 0;
  uint32_t Count = 0;
  float F = 0.0f;
  double D = 0.0;
  std::string Label;
  KindMode Mode = KindMode::Slow;
  KindMode ModeByNumber = KindMode::Slow;
  glm::vec2 At{0.0f};
  glm::vec3 Pos{0.0f};
  glm::vec4 Quat{0.0f};
  engine::Colour Tint;
  engine::Colour Fog;
  std::vector<int32_t> Ints;
  std::vector<std::vector<float>> Grid;
  std::vector<bool> Flags;
  std::vector<KindMode> Modes;
  std::vector<std::string> Names;
  KindPoint Point;
  std::vector<KindPoint> Points;
  std::shared_ptr<KindAsset> Clip;
  std::vector<std::shared_ptr<KindAsset>> Clips;
  std::shared_ptr<const engine::Template> Piece;
  std::shared_ptr<KindSetting> Next;
  KindTwin Twin;
  std::vector<std::vector<int>*> Unheld;  // pointers to lists: no kind of content
};

class KindActor : public engine::Behaviour {
public:
  std::vector<KindLane> Lanes;
  std::vector<engine::Node*> Nodes;
  std::shared_ptr<const engine::Template> Piece;
};

// The ResFixture classes and their enumeration.
void RegisterResFixtures(engine::TypeRegistry& registry);
// The KindFixture classes, their enumeration and the "kind asset" kind.
void RegisterKindFixtures(engine::TypeRegistry& registry);

}  // namespace content_fixtures
