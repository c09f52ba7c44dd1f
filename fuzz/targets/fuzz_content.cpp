// fuzz_content: any bytes as a template file and as a setting file of the resource store.
// A load gives a description (or a setting) or logs a "RES: [path] ..." line and answers none;
// it never raises and never crashes. A template that loaded must build a copy in a scene (or
// log why a field refused) and be destroyed again cleanly.
//
// The classes are the content tests' fixture classes (tests/engine/support/
// content_fixture_types.h) and the tests' fixture files lie beside the fuzzed one, so
// references to them resolve.
#include <cstdint>     // input bytes
#include <cstdlib>     // abort on a broken promise
#include <filesystem>  // the asset root
#include <memory>      // settings
#include <string>      // fields, lines
#include <vector>      // log lines

#include "engine/app/engine_setup.h"          // the engine's own classes and asset kinds
#include "engine/core/log.h"                  // error lines checked and kept off the console
#include "engine/reflect/type_registry.h"     // the registry sealed
#include "engine/resources/asset_kinds.h"     // the asset kinds
#include "engine/resources/resource_store.h"  // under test
#include "engine/scene/node.h"                // the copy destroyed
#include "engine/scene/scene.h"               // where copies are built
#include "engine/support/content_fixture_types.h"  // the tests' classes
#include "support/scratch_folder.h"           // the asset root

namespace {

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
  engine::RegisterEngineAssetKinds(engine::AssetKinds::Main());
  content_fixtures::RegisterResFixtures(engine::TypeRegistry::Main());
  content_fixtures::RegisterKindFixtures(engine::TypeRegistry::Main());
  engine::TypeRegistry::Main().Seal();
  std::error_code ec;
  std::filesystem::copy(BEATSKATE_CONTENT_FIXTURES, Root(), std::filesystem::copy_options::recursive, ec);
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
