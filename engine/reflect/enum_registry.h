// Enum registry: enumeration types by name, with their member names and numbers, for readers
// that only know an enumeration by the name a field entry carries (templates, setting assets).
//
// Does: hold one member table per registered enumeration (filled from its EnumInfo<E>), find a
// table by the enumeration's name, and map member names to numbers and back.
// Does not: discover enumerations by itself or depend on the type registry's seal; it is
// filled at start-up, next to the class registrations, and read from the main thread.
#pragma once

#include <cstdint>        // member numbers
#include <optional>       // lookups that may fail
#include <string>         // names
#include <string_view>    // lookup keys
#include <unordered_map>  // tables by name
#include <utility>        // std::pair members
#include <vector>         // member lists

#include "engine/core/enum_info.h"  // EnumInfo<E> member tables

namespace engine {

struct EnumTable {
  std::string name;
  std::vector<std::pair<std::string, int64_t>> members;  // in declaration order

  std::optional<int64_t> ValueOf(std::string_view member) const;
  // The member's name, or the number as text when no member has it.
  std::string NameOf(int64_t value) const;
  bool operator==(const EnumTable& o) const { return name == o.name && members == o.members; }
};

class EnumRegistry {
public:
  // The process's table of enumerations.
  static EnumRegistry& Main();

  // Adds a table; adding the same table again does nothing, a different table under a name
  // already held raises DuplicateKeyError.
  void Add(EnumTable table);
  const EnumTable* Find(const std::string& name) const;

private:
  std::unordered_map<std::string, EnumTable> tables_;
};

// Registers enumeration E (which must describe itself with an EnumInfo<E>).
template <class E>
void RegisterEnum(EnumRegistry& registry = EnumRegistry::Main()) {
  EnumTable table;
  table.name = std::string(EnumInfo<E>::name);
  for (const auto& m : EnumInfo<E>::members) table.members.emplace_back(std::string(m.name), static_cast<int64_t>(m.value));
  registry.Add(std::move(table));
}

}  // namespace engine
