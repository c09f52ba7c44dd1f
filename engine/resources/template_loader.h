// Template loader: a template file's JSON document -> its Template description.
//
// Does: check the node tree against the file shape (name, tag, active, position, euler,
// scale, components, children; unknown keys are faults), resolve component classes to
// behaviour entries, read field values of every content kind, load referenced assets through
// the caller and resolve node and component references to positions in the tree.
// Does not: read files, log or build scene nodes; a fault raises the schema failure of
// json_error.h naming the JSON pointer and what was expected there.
#pragma once

#include <nlohmann/json.hpp>  // the document

#include "engine/resources/content_values.h"  // loaders of referenced assets
#include "engine/resources/template.h"        // the result

namespace engine {

// The description of `doc`; path and file are left for the caller to fill.
Template ReadTemplate(const nlohmann::json& doc, const ContentLoaders& loaders);

}  // namespace engine
