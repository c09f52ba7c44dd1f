/*
 * Declares sample classes that cover many kinds of field a content file can fill, from numbers of
 * several widths to nested lists, assets and references, and registers them by name. The classes
 * have no methods of their own; what counts is their registered names, field types and defaults.
 * RegisterContentFixtures runs two independent sets, one around ResPiece and one around
 * KindSetting. Classes and fields go into the registry passed in, while enumerations and the asset
 * kind are registered without it.
 */
#include "support/content_fixtures.h"

#include <cstdint>  // integer fields of every width
#include <memory>   // settings and assets
#include <string>   // text fields
#include <vector>   // list fields

#include <glm/glm.hpp>  // vector fields

#include "engine/core/colour.h"            // colour fields
#include "engine/reflect/class_builder.h"  // registration
#include "engine/reflect/enum_registry.h"  // enumeration names
#include "engine/resources/asset_kinds.h"  // the fixture asset kind
#include "engine/resources/template.h"     // template references
#include "engine/scene/behaviour.h"        // behaviours
#include "engine/scene/node.h"             // node references

namespace {

enum class ResKind { Walk, Fly };

}  // namespace

// A specialisation has to stand in a namespace that encloses engine, so the unnamed namespace is
// closed around it. It must also come before the enum's first use in RegisterEnum.
template <>
struct engine::EnumInfo<ResKind> {
  static constexpr std::string_view name = "ResKind";
  static constexpr EnumMember<ResKind> members[] = {{ResKind::Walk, "Walk"}, {ResKind::Fly, "Fly"}};
};

namespace {

class ResSetting : public engine::Object {
public:
  // True by default, so a loaded false can be told from a field that was never set.
  bool IsOpenDebug = true;
  int Level = 0;
  std::shared_ptr<ResSetting> Next;
};

// Has a Level just like ResSetting but no relation to it, so a ResSetting pointer such as Config
// cannot hold one.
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
  // Target and Peer are plain pointers and own nothing; Config shares ownership of its setting.
  engine::Node* Target = nullptr;
  ResPiece* Peer = nullptr;
  std::shared_ptr<ResSetting> Config;
};

class ResRoadBase : public engine::Behaviour {};
class ResCurve : public ResRoadBase {};
class ResDecor : public engine::Behaviour {};

void RegisterResFixtures(engine::TypeRegistry& r) {
  engine::RegisterEnum<ResKind>();
  engine::RegisterClass<ResSetting>(r, "ResSetting", "ResFixture")
      .Factory()
      .Field("IsOpenDebug", &ResSetting::IsOpenDebug)
      .Field("Level", &ResSetting::Level)
      .Field("Next", &ResSetting::Next);
  engine::RegisterClass<ResOtherSetting>(r, "ResOtherSetting", "ResFixture").Factory().Field("Level", &ResOtherSetting::Level);
  engine::RegisterClass<ResPiece>(r, "ResPiece", "ResFixture")
      .Field("Length", &ResPiece::Length)
      .Field("Speed", &ResPiece::Speed)
      .Field("Solid", &ResPiece::Solid)
      .Field("Label", &ResPiece::Label)
      .Field("Kind", &ResPiece::Kind)
      .Field("Target", &ResPiece::Target)
      .Field("Peer", &ResPiece::Peer)
      .Field("Config", &ResPiece::Config);
  engine::RegisterClass<ResRoadBase>(r, "ResRoadBase", "ResFixture");
  // Base tells the registry of the C++ parent; ResDecor below has no such link to ResRoadBase.
  engine::RegisterClass<ResCurve>(r, "ResCurve", "ResFixture").Base<ResRoadBase>();
  engine::RegisterClass<ResDecor>(r, "ResDecor", "ResFixture");
}


// Stored in one byte, unlike ResKind, which is int-sized, so code writing the raw value must
// respect the width.
enum class KindMode : uint8_t { Slow, Fast, Spin };

}  // namespace

template <>
struct engine::EnumInfo<KindMode> {
  static constexpr std::string_view name = "KindMode";
  static constexpr EnumMember<KindMode> members[] = {
      {KindMode::Slow, "Slow"}, {KindMode::Fast, "Fast"}, {KindMode::Spin, "Spin"}};
};

namespace {

class KindAsset : public engine::Object {
public:
  std::string bytes;
};

// KindLane points to KindActor and KindActor holds a list of KindLane; the forward declaration
// breaks that circle.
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

struct KindTwin {
  int32_t Id = 0;
};
// Unrelated to KindTwin, yet registered below under the same name; only the namespace, KindFixture
// or KindOther, tells the two apart.
class KindOtherTwin : public engine::Object {};

class KindSetting : public engine::Object {
public:
  bool Flag = false;
  int8_t Small = 0;
  int64_t Big = 0;
  // The top value, 18446744073709551615, fits neither int64_t nor, exactly, a double.
  uint64_t Huge = 0;
  uint32_t Count = 0;
  float F = 0.0f;
  double D = 0.0;
  std::string Label;
  KindMode Mode = KindMode::Slow;
  KindMode ModeByNumber = KindMode::Slow;
  glm::vec2 At{0.0f};
  glm::vec3 Pos{0.0f};
  // Starts at all zeros, which is not an identity rotation.
  glm::vec4 Quat{0.0f};
  engine::Colour Tint;
  engine::Colour Fog;
  std::vector<int32_t> Ints;
  std::vector<std::vector<float>> Grid;
  // A vector of bool packs its elements into bits, so they cannot be bound to a bool reference or
  // pointer as other lists' elements can.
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
};

class KindActor : public engine::Behaviour {
public:
  std::vector<KindLane> Lanes;
  std::vector<engine::Node*> Nodes;
  std::shared_ptr<const engine::Template> Piece;
};

void RegisterKindFixtures(engine::TypeRegistry& r) {
  engine::RegisterEnum<KindMode>();
  engine::RegisterClass<KindPoint>(r, "KindPoint", "KindFixture")
      .Field("Id", &KindPoint::Id)
      .Field("At", &KindPoint::At)
      .Field("Tags", &KindPoint::Tags);
  // KindActor is registered before KindLane although Lanes holds them; since the two refer to each
  // other, either order names one too early.
  engine::RegisterClass<KindActor>(r, "KindActor", "KindFixture")
      .Field("Lanes", &KindActor::Lanes)
      .Field("Nodes", &KindActor::Nodes)
      .Field("Piece", &KindActor::Piece);
  engine::RegisterClass<KindLane>(r, "KindLane", "KindFixture")
      .Field("Name", &KindLane::Name)
      .Field("Point", &KindLane::Point)
      .Field("Marker", &KindLane::Marker)
      .Field("Actor", &KindLane::Actor);
  engine::RegisterClass<KindTwin>(r, "KindTwin", "KindFixture").Field("Id", &KindTwin::Id);
  engine::RegisterClass<KindOtherTwin>(r, "KindTwin", "KindOther").Factory();
  engine::RegisterClass<KindSetting>(r, "KindSetting", "KindFixture")
      .Factory()
      .Field("Flag", &KindSetting::Flag)
      .Field("Small", &KindSetting::Small)
      .Field("Big", &KindSetting::Big)
      .Field("Huge", &KindSetting::Huge)
      .Field("Count", &KindSetting::Count)
      .Field("F", &KindSetting::F)
      .Field("D", &KindSetting::D)
      .Field("Label", &KindSetting::Label)
      .Field("Mode", &KindSetting::Mode)
      .Field("ModeByNumber", &KindSetting::ModeByNumber)
      .Field("At", &KindSetting::At)
      .Field("Pos", &KindSetting::Pos)
      .Field("Quat", &KindSetting::Quat)
      .Field("Tint", &KindSetting::Tint)
      .Field("Fog", &KindSetting::Fog)
      .Field("Ints", &KindSetting::Ints)
      .Field("Grid", &KindSetting::Grid)
      .Field("Flags", &KindSetting::Flags)
      .Field("Modes", &KindSetting::Modes)
      .Field("Names", &KindSetting::Names)
      .Field("Point", &KindSetting::Point)
      .Field("Points", &KindSetting::Points)
      .Field("Clip", &KindSetting::Clip)
      .Field("Clips", &KindSetting::Clips)
      .Field("Piece", &KindSetting::Piece)
      .Field("Next", &KindSetting::Next)
      .Field("Twin", &KindSetting::Twin);
  // The kind goes into AssetKinds::Main(), not into r, so it is not confined to one type registry.
  engine::AssetKinds::Main().Register<KindAsset>("kind asset", {".kind"}, [](const engine::AssetSource& s) {
    auto a = std::make_shared<KindAsset>();
    a->bytes = std::string(s.bytes);
    return a;
  });
}

}  // namespace

namespace fuzz {

void RegisterContentFixtures(engine::TypeRegistry& registry) {
  RegisterResFixtures(registry);
  RegisterKindFixtures(registry);
}

}  // namespace fuzz
