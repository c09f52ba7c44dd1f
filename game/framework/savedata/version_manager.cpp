/*
 * Collects marked methods into a list sorted by version number, then invokes those that fall
 * between the recorded and the running version. VersionAllInit has to come before VersionUpgrade:
 * with an empty list the upgrade runs no step but still records the application's version.
 */
#include "game/framework/savedata/version_manager.h"

#include <algorithm>  // stable_sort

#include "engine/app/runtime.h"                        // application version
#include "engine/core/errors.h"                        // DuplicateKeyError
#include "game/framework/expand/compare_expand.h"      // FloatCheckRange_B
#include "game/framework/expand/reflection_expand.h"   // marked methods
#include "game/framework/expand/string_expand.h"       // ToFloat
#include "game/framework/savedata/version_attribute.h" // the marks

void VersionManager::VersionTypeInit(const engine::ClassEntry& type) {
  for (const auto& group : Expand::ReflectionExpand::GetMethodList<VersionAttribute>(type)) {
    const std::string& version = group.Key->Version;
    // Compares texts, not numbers, so "1.1" and "1.10" are both accepted although they sort as
    // equal. Collecting the same class twice throws if it has a marked method.
    for (const auto& [key, method] : _versionsDic)
      if (key == version) throw engine::DuplicateKeyError("upgrade step for version " + version + " already collected");
    _versionsDic.emplace_back(version, group.Value);
  }
  // Convert every key first, so a bad text fails before the order changes.
  std::vector<std::pair<float, std::pair<std::string, const engine::MethodEntry*>>> keyed;
  for (auto& p : _versionsDic) keyed.emplace_back(Expand::StringExpand::ToFloat(p.first), p);
  // Stable, so steps with equal numbers keep the order in which they were collected.
  std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
  _versionsDic.clear();
  for (auto& k : keyed) _versionsDic.push_back(k.second);
}

void VersionManager::VersionAllInit() { VersionAllInit(engine::TypeRegistry::Main()); }

void VersionManager::VersionAllInit(const engine::TypeRegistry& registry) {
  for (const engine::ClassEntry* type : registry.All()) VersionTypeInit(*type);
}

void VersionManager::VersionUpgrade() {
  const std::string application = ApplicationVersion();
  // With 1.0 recorded and 1.2 running, a 1.1 step and a 1.2 step run, but a 1.0 step does not.
  for (const auto& [version, method] : _versionsDic) {
    const float step = Expand::StringExpand::ToFloat(version);
    const float recorded = Expand::StringExpand::ToFloat(_version ? &*_version : nullptr);
    const float running = Expand::StringExpand::ToFloat(application);
    if (Expand::CompareExpand::FloatCheckRange_B(step, recorded, running)) method->invoke(this, {});
  }
  // Reached only when no step threw. After a failure the old version stays, so the next call also
  // repeats the steps that had succeeded.
  _version = application;
}

std::string VersionManager::ApplicationVersion() {
  if (engine::Runtime* rt = engine::Runtime::TryCurrent()) return rt->Info().version;
  return BEATSKATE_VERSION_TEXT;
}
