// EventAttribute marks a public method as a handler of the event it names (several per method
// allowed); GlobalClassAttribute is declared for classes and read by nothing.
#pragma once

#include "engine/core/value.h"             // boxed event names
#include "engine/reflect/type_registry.h"  // Attribute base

namespace Vantro::Event {

class EventAttribute : public engine::Attribute {
public:
  explicit EventAttribute(engine::Value name) : Name(std::move(name)) {}
  engine::Value Name;
};

class GlobalClassAttribute : public engine::Attribute {};

}  // namespace Vantro::Event
