// SaveAttribute names the key under which a record's field is saved (one per field);
// DataAttribute is declared for record classes and read by nothing.
#pragma once

#include <string>  // save name

#include "engine/reflect/type_registry.h"  // Attribute base

namespace Vantro::SaveData {

class SaveAttribute : public engine::Attribute {
public:
  explicit SaveAttribute(std::string name) : Name(std::move(name)) {}
  std::string Name;
};

class DataAttribute : public engine::Attribute {};

}  // namespace Vantro::SaveData
