// A small demo scene for the headless loop: a spinning node, a delayed call and a child that
// follows its parent, so a run shows the frame loop working.
#pragma once

#include "engine/app/headless_loop.h"      // run result
#include "engine/app/runtime.h"            // the engine
#include "engine/reflect/type_registry.h"  // demo classes

struct DemoReport {
  engine::Node* spinner = nullptr;
  engine::Node* rider = nullptr;
};

void RegisterDemoTypes(engine::TypeRegistry& registry);
DemoReport BuildDemoScene(engine::Runtime& runtime);
void PrintDemoReport(engine::Runtime& runtime, const DemoReport& report, const engine::HeadlessResult& result);
