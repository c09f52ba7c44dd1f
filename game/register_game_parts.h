// Registers the game's own parts — flow, track, runner, audio, screens and the headless run's
// helpers — with their content fields, the methods called by name (delayed calls, buttons
// bound in templates) and the event handlers.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterGameParts(engine::TypeRegistry& registry);
