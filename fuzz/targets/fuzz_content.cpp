// fuzz_content: any bytes as a template file and as a setting file of the resource store.
// A load gives a description (or a setting) or logs a "RES: [path] ..." line and answers none;
// it never raises and never crashes. A template that loaded must build a copy in a scene (or
// log why a field refused) and be destroyed again cleanly.
//
// The classes are the resource store tests' fixture classes under the same names, so the
// tests' fixture files seed the corpus as they are.
#include <cstdint>     // input bytes
#include <cstdlib>     // abort on a broken promise
#include <filesystem>  // the asset root
#include <memory>      // settings
#include <string>      // fields, lines
#include <vector>      // log lines

#include "engine/app/engine_setup.h"          // the engine's own classes
#include "engine/core/log.h"                  // error lines checked and kept off the console
#include "engine/reflect/class_builder.h"     // fixture registration
#include "engine/reflect/enum_registry.h"     // fixture enumeration
#include "engine/resources/resource_store.h"  // under test
#include "engine/scene/behaviour.h"           // fixture behaviours
#include "engine/scene/scene.h"               // where copies are built
#include "support/scratch_folder.h"           // the asset root

namespace {

enum class ResKind { Walk, Fly };

}  // namespace

template <>
struct engine::EnumInfo<ResKind> {
  static constexpr std::string_view name = "ResKind";
  static constexpr EnumMember<ResKind> members[] = {{ResKind::Walk, "Walk"}, {ResKind::Fly, "Fly"}};
};

namespace {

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
};

class ResRoadBase : public engine::Behaviour {};
class ResCurve : public ResRoadBase {};
class ResDecor : public engine::Behaviour {};

void RegisterFixtures(engine::TypeRegistry& r) {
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
  engine::RegisterClass<ResCurve>(r, "ResCurve", "ResFixture").Base<ResRoadBase>();
  engine::RegisterClass<ResDecor>(r, "ResDecor", "ResFixture");
}

// A setting the fuzzed files may refer to, as the tests' fixture "Setting/Debug" is.
constexpr char kDebugSetting[] = R"({"type": "ResFixture.ResSetting", "fields": {"IsOpenDebug": false, "Level": 1}})";

std::filesystem::path Root() { return fuzz::ScratchFolder() / "content"; }

// A failed load has told why, on a line naming the path.
void CheckReported(const engine::LogCapture& log, const std::string& path) {
  for (const auto& line : log.Errors())
    if (line.rfind("RES: [" + path + "] ", 0) == 0) return;
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::RegisterEngineTypes(engine::TypeRegistry::Main());
  RegisterFixtures(engine::TypeRegistry::Main());
  engine::TypeRegistry::Main().Seal();
  fuzz::WriteBytes(Root() / "Setting" / "Debug.json", reinterpret_cast<const uint8_t*>(kDebugSetting),
                   sizeof kDebugSetting - 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteBytes(Root() / "Fuzz.json", data, size);
  engine::LogCapture log;
  {
    engine::Scene scene;
    engine::ResourceStore store(Root(), &scene);
    if (auto t = store.LoadTemplate("Fuzz")) {
      if (engine::Node* copy = store.Instantiate(*t)) scene.Destroy(copy);
      scene.FlushDestroyed();
    } else {
      CheckReported(log, "Fuzz");
    }
  }
  log.Clear();
  engine::ResourceStore settings(Root());
  if (!settings.LoadSettingObject("Fuzz")) CheckReported(log, "Fuzz");
  return 0;
}
