// Template copies: builds a new node tree in a scene from a Template description.
//
// Does: make every node hidden from the scene's callbacks while it is built, attach the
// behaviours, set every field (node references point into this copy), then show the copy so
// creation callbacks run with all fields and children in place (or later, on first showing,
// under a hidden parent). A field that refuses its value logs one error line and removes the
// whole copy.
// Does not: parse or cache templates (see template_loader.h, resource_store.h).
#pragma once

#include "engine/resources/template.h"  // the description
#include "engine/scene/node.h"          // the copy
#include "engine/scene/scene.h"         // where it is built

namespace engine {

// The root of a new copy of `t` under `parent` (a scene root when null), posed locally as the
// template says; null after logging when a field refuses its value or `parent` is destroyed.
Node* InstantiateTemplate(const Template& t, Scene& scene, Node* parent = nullptr);

}  // namespace engine
