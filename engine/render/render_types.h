// Render types: the rendering components content can name in templates — Camera, MeshRenderer,
// SkinnedMeshRenderer, TrailRenderer, ParticleBurst — with their plain fields and methods, in the
// type registry under the namespace "engine".
//
// Does: one registration call for the engine's start-up. Does not: register asset kinds
// (render_assets.h does).
#pragma once

namespace engine {

class TypeRegistry;

void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace engine
