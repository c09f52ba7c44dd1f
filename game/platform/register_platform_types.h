// Registers the SDK start-up behaviours, so the first scene's content can carry them:
// FBUtil, and FirebaseUtil with its public FirebaseInit.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterPlatformTypes(engine::TypeRegistry& registry);
