/*
 * Describes the fixture classes to the engine's reflection, so that content files can name them
 * and their fields. Each registration function first registers its enumeration, then adds its
 * classes to the registry passed in. The enumerations and the ".kind" asset loader are registered
 * without that registry. ResPiece also reports what its creation callback saw, through a static
 * pointer shared by all its instances.
 */
#include "engine/support/content_fixture_types.h"

#include "engine/reflect/class_builder.h"  // registration
#include "engine/resources/asset_kinds.h"  // the fixture asset kind

namespace content_fixtures {

// Null means that nothing is recorded. The list belongs to whoever sets the pointer, who must
// clear it again before the list goes away.
std::vector<std::string>* ResPiece::created = nullptr;

void ResPiece::OnCreate() {
  if (!created) return;
  // A piece with default fields on a childless node gives "unset len=0 kids=0 target=- peer=-".
  // Reading Peer->Length shows whether the other piece already had its fields filled at this
  // moment.
  created->push_back(Label + " len=" + std::to_string(Length) + " kids=" + std::to_string(GetNode()->ChildCount()) +
                     " target=" + (Target ? Target->Name() : "-") + " peer=" + (Peer ? std::to_string(Peer->Length) : "-"));
}

// Here and below, classes derived directly from Object get a Factory, while behaviours and plain
// records are registered without one.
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
  // Base records the C++ inheritance in the registry, the only such link among these fixtures.
  engine::RegisterClass<ResCurve>(r, "ResCurve", "ResFixture").Base<ResRoadBase>();
  engine::RegisterClass<ResDecor>(r, "ResDecor", "ResFixture");
}

void RegisterKindFixtures(engine::TypeRegistry& r) {
  engine::RegisterEnum<KindMode>();
  engine::RegisterClass<KindPoint>(r, "KindPoint", "KindFixture")
      .Field("Id", &KindPoint::Id)
      .Field("At", &KindPoint::At)
      .Field("Tags", &KindPoint::Tags);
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
  // The registered name differs from the C++ name on purpose: it equals the one above, so only the
  // third argument tells the two types apart.
  engine::RegisterClass<KindOtherTwin>(r, "KindTwin", "KindOther").Factory();
  // Every member of the class is listed, so a new one in the header needs a line here as well.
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
      .Field("Twin", &KindSetting::Twin)
      .Field("Unheld", &KindSetting::Unheld);
  engine::AssetKinds::Main().Register<KindAsset>("kind asset", {".kind"}, [](const engine::AssetSource& s) {
    auto a = std::make_shared<KindAsset>();
    // The asset keeps its own copy of the bytes and does not parse them, so empty or arbitrary
    // content loads too.
    a->bytes = std::string(s.bytes);
    return a;
  });
}

}  // namespace content_fixtures
