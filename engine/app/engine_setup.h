// Engine start-up registrations, in one place: the engine's own classes that content names
// (colliders, renderers, widgets, audio sources, animators) go into the type registry, and the
// loaders of its asset kinds (curves, clips, materials, meshes, sprites) into AssetKinds.
//
// Does: call each module's registration, in a fixed order. The program calls
// RegisterEngineTypes before the game's own classes and before sealing the registry; the
// Runtime calls RegisterEngineAssetKinds when it starts (calling it again replaces nothing new).
// Does not: register game classes.
#pragma once

namespace engine {

class AssetKinds;
class TypeRegistry;

void RegisterEngineTypes(TypeRegistry& registry);
void RegisterEngineAssetKinds(AssetKinds& kinds);

}  // namespace engine
