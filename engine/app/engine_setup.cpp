#include "engine/app/engine_setup.h"

#include "engine/anim/anim_setup.h"         // curves, clips, controllers, the component
#include "engine/audio/audio_setup.h"       // audio sources and clips
#include "engine/physics/physics_types.h"  // trigger colliders
#include "engine/reflect/type_registry.h"   // the catalogue being filled
#include "engine/render/render_assets.h"    // materials, textures, meshes
#include "engine/render/render_types.h"     // cameras, renderers, trails, bursts
#include "engine/resources/asset_kinds.h"   // the loader table being filled
#include "engine/ui/ui_types.h"             // interface widgets, fonts, sprites

namespace engine {

// Each module adds one line here: Register<Module>Types(registry);
void RegisterEngineTypes(TypeRegistry& registry) {
  RegisterAnimTypes(registry);
  RegisterAudioTypes(registry);
  RegisterPhysicsTypes(registry);
  RegisterRenderTypes(registry);
  RegisterUiTypes(registry);
}

// Each module adds one line here: Register<Module>AssetKinds(kinds);
void RegisterEngineAssetKinds(AssetKinds& kinds) {
  RegisterAnimAssetKinds(kinds);
  RegisterAudioAssetKinds(kinds);
  RegisterRenderAssetKinds(kinds);
  RegisterUiAssetKinds(kinds);
}

}  // namespace engine
