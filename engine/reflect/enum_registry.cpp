/*
 * Looks up enumeration members by scanning their table in order, and keeps the tables in a map by
 * name. Tables are only added, so a pointer from Find stays valid as the map grows.
 */
#include "engine/reflect/enum_registry.h"

#include "engine/core/errors.h"  // DuplicateKeyError

namespace engine {

std::optional<int64_t> EnumTable::ValueOf(std::string_view member) const {
  for (const auto& m : members)
    if (m.first == member) return m.second;
  return std::nullopt;
}

std::string EnumTable::NameOf(int64_t value) const {
  // Where two members share a number, the one listed first gives the name.
  for (const auto& m : members)
    if (m.second == value) return m.first;
  return std::to_string(value);
}

EnumRegistry& EnumRegistry::Main() {
  static EnumRegistry registry;
  return registry;
}

void EnumRegistry::Add(EnumTable table) {
  auto it = tables_.find(table.name);
  if (it != tables_.end()) {
    if (it->second == table) return;
    throw DuplicateKeyError("enumeration " + table.name + " is registered with other members");
  }
  // The key is copied out first because the table is moved from in the same call.
  std::string name = table.name;
  tables_.emplace(std::move(name), std::move(table));
}

const EnumTable* EnumRegistry::Find(const std::string& name) const {
  auto it = tables_.find(name);
  return it == tables_.end() ? nullptr : &it->second;
}

}  // namespace engine
