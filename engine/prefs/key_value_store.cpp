/*
 * Keeps the items in a map in memory and measures each set against a byte quota computed from the
 * map itself. A refused get or set fills the reason and leaves the items as they were.
 */
#include "engine/prefs/key_value_store.h"

namespace engine {

KeyValueStore::GetOutcome MemoryKeyValueStore::GetItem(const std::string& key, std::string& value,
                                                       std::string& reason) {
  if (blocked_) {
    reason = "storage is switched off";
    return GetOutcome::Failed;
  }
  const auto it = items_.find(key);
  if (it == items_.end()) return GetOutcome::Missing;
  value = it->second;
  return GetOutcome::Found;
}

bool MemoryKeyValueStore::SetItem(const std::string& key, const std::string& value, std::string& reason) {
  if (blocked_) {
    reason = "storage is switched off";
    return false;
  }
  const auto it = items_.find(key);
  // The replaced item's bytes count as free. With quota 10 and "ab" holding 6 bytes, 8 are used; a
  // new 8-byte value gives 8 - 8 + 2 + 8 = 10 and still fits.
  const std::size_t old = it == items_.end() ? 0 : key.size() + it->second.size();
  if (UsedBytes() - old + key.size() + value.size() > quota_) {
    reason = "storage is full (quota " + std::to_string(quota_) + " bytes)";
    return false;
  }
  items_[key] = value;
  return true;
}

void MemoryKeyValueStore::RemoveItem(const std::string& key) {
  if (!blocked_) items_.erase(key);
}

std::size_t MemoryKeyValueStore::UsedBytes() const {
  std::size_t used = 0;
  for (const auto& [key, value] : items_) used += key.size() + value.size();
  return used;
}

}  // namespace engine
