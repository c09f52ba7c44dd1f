// VersionManager: one-time upgrade steps keyed by application version.
//
// Collects the public methods marked with VersionAttribute, orders them by the number of their
// version text (decimal, so "1.10" is 1.1: below "1.9", above "1.02"), and runs each step whose
// version is above the version recorded at the last complete run and not above the running
// application's; then records the application's version. Nothing is stored: the recorded
// version lives in this object only. A failing step stops the run and keeps the old version.
#pragma once

#include <optional>  // the recorded version, absent at first
#include <string>    // version texts
#include <utility>   // pairs
#include <vector>    // the ordered steps

#include "engine/core/object.h"            // registered class
#include "engine/reflect/type_registry.h"  // method entries

class VersionManager : public engine::Object {
public:
  VersionManager() = default;

  void VersionTypeInit(const engine::ClassEntry& type);
  void VersionAllInit();
  void VersionAllInit(const engine::TypeRegistry& registry);  // over another catalogue
  void VersionUpgrade();

  // The game's two steps; both do nothing.
  void Up1() {}
  void Up2() {}

  // The running application's version text (the build's, through the engine).
  static std::string ApplicationVersion();

  std::vector<std::pair<std::string, const engine::MethodEntry*>> _versionsDic;
  std::optional<std::string> _version;
};
