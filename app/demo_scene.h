// The engine's demo scene (`beatskate --demo`), the engine shown without the game: the template
// "Demo/DemoScene" (assets/Demo) — lit boxes and a glTF gem, linear fog and a gradient sky, a
// trail behind a circling box, a particle burst when the scene appears, a title and a button
// that switches its own colour and label — and the three small behaviours it uses (Spinner,
// DemoLook, DemoSwitch).
#pragma once

#include "engine/app/headless_loop.h"      // run result
#include "engine/app/runtime.h"            // the engine
#include "engine/reflect/type_registry.h"  // demo classes

struct DemoReport {
  engine::Node* root = nullptr;  // null when the template could not be built (logged)
  engine::Node* spinner = nullptr;
  engine::Node* rider = nullptr;
};

void RegisterDemoTypes(engine::TypeRegistry& registry);
DemoReport BuildDemoScene(engine::Runtime& runtime);
void PrintDemoReport(engine::Runtime& runtime, const DemoReport& report, const engine::HeadlessResult& result);
