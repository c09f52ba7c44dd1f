/*
 * Hooks animation into the engine's start-up tables: one function makes AnimController and its
 * `controller` field known to the type registry, the other gives each asset kind a loader that
 * passes the file's bytes to its reader.
 */
#include "engine/anim/anim_setup.h"

#include <memory>  // loaded assets
#include <string>  // clip paths

#include "engine/anim/anim_controller.h"        // the component
#include "engine/anim/anim_controller_asset.h"  // a kind
#include "engine/anim/anim_files.h"             // the readers
#include "engine/anim/clip.h"                   // a kind
#include "engine/anim/curve.h"                  // a kind
#include "engine/reflect/class_builder.h"       // registration
#include "engine/resources/asset_kinds.h"       // the loader table
#include "engine/resources/resource_store.h"    // clips of a controller

namespace engine {

void RegisterAnimTypes(TypeRegistry& registry) {
  RegisterClass<AnimController>(registry, "AnimController", "engine").Field("controller", &AnimController::controller);
}

void RegisterAnimAssetKinds(AssetKinds& kinds) {
  kinds.Register<AnimCurve>("curve", {".json"}, [](const AssetSource& s) { return ReadCurveFile(s.bytes); });
  kinds.Register<AnimClip>("animation clip", {".json"}, [](const AssetSource& s) { return ReadClipFile(s.bytes); });
  kinds.Register<AnimControllerAsset>("animation controller", {".json"}, [](const AssetSource& s) {
    ResourceStore& store = s.store;
    // Clips go through the store named by the controller's source; a null answer makes the reader
    // refuse the file. Capturing by reference is enough because the reader calls this only before
    // it returns.
    return ReadControllerFile(s.bytes, [&store](const std::string& path) -> std::shared_ptr<const AnimClip> {
      return store.LoadAsset<AnimClip>(path);
    });
  });
}

}  // namespace engine
