// VersionAttribute marks a public method as an upgrade step for the version text it carries.
#pragma once

#include <string>  // version text

#include "engine/core/value.h"             // boxed name
#include "engine/reflect/type_registry.h"  // Attribute base

class VersionAttribute : public engine::Attribute {
public:
  VersionAttribute(engine::Value name, std::string version) : Name(std::move(name)), Version(std::move(version)) {}
  engine::Value Name;
  std::string Version;
};
