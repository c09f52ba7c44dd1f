/*
 * Turns a stored class name into a registry entry, answering null for an empty name, an unknown
 * class or one that does not derive from BaseData.
 */
#include "game/framework/savedata/version_deserialization_binder.h"

#include "engine/reflect/type_registry.h"       // find by full name
#include "game/framework/savedata/base_data.h"  // the only classes answered

namespace Vantro::SaveData {

const engine::ClassEntry* VersionDeserializationBinder::BindToType(const std::string& assemblyName,
                                                                   const std::string& typeName) const {
  // The module name only has to be non-empty; its text plays no part in the lookup.
  if (assemblyName.empty() || typeName.empty()) return nullptr;
  const engine::TypeRegistry& registry = engine::TypeRegistry::Main();
  const engine::ClassEntry* entry = registry.FindByFullName(typeName);
  const engine::ClassEntry* base = registry.Find(typeid(BaseData));
  if (!entry || !base || !entry->IsSubclassOf(*base)) return nullptr;
  return entry;
}

}  // namespace Vantro::SaveData
