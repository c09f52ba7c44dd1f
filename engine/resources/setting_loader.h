// Setting loader: a setting asset file's JSON document -> a new instance of its class.
//
// Does: check the shape {"type": class, "fields": {...}} (unknown keys are faults), make the
// plain class by its factory (or default constructor) and read each field's value into it,
// loading referenced assets through the caller.
// Does not: read files, cache or log; a fault raises the schema failure of json_error.h.
#pragma once

#include <memory>  // the instance

#include <nlohmann/json.hpp>  // the document

#include "engine/core/object.h"               // instances
#include "engine/resources/content_values.h"  // field values, loaders

namespace engine {

std::shared_ptr<Object> ReadSetting(const nlohmann::json& doc, const ContentLoaders& loaders);

}  // namespace engine
