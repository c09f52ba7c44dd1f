// Content fixtures of the fuzz target fuzz_content: the classes the resource store tests load,
// under the same names and with the same fields, so the tests' fixture files seed the corpus
// as they are and their references resolve — the resource store fixtures (ResFixture.*) and
// the content kinds fixtures (KindFixture.*: every kind of field value, the "kind asset" kind).
#pragma once

#include "engine/reflect/type_registry.h"  // the registry filled

namespace fuzz {

// Registers the classes, enumerations and the "kind asset" kind (".kind" files).
void RegisterContentFixtures(engine::TypeRegistry& registry);

}  // namespace fuzz
