// Key-value store: text values by text key, shaped after the browser's local storage.
//
// Does: get, set and remove one item; a set can be refused (the store is full or switched
// off) and says why, a get can fail (storage switched off) and says why.
// MemoryKeyValueStore is its headless twin: real items in memory, a quota in bytes of keys
// plus values, and a switch that makes every call fail as a page with storage blocked does.
// BrowserLocalStorage (browser build only) is the page's window.localStorage.
// Does not: hold typed values, batch, or notify of changes made by other pages.
#pragma once

#include <cstddef>  // quota in bytes
#include <map>      // the twin's items
#include <string>   // keys, values, reasons

namespace engine {

class KeyValueStore {
public:
  enum class GetOutcome { Missing, Found, Failed };

  virtual ~KeyValueStore() = default;
  // Found: `value` holds the item. Failed: `reason` tells why.
  virtual GetOutcome GetItem(const std::string& key, std::string& value, std::string& reason) = 0;
  // False with `reason` when refused; the old item is then unchanged.
  virtual bool SetItem(const std::string& key, const std::string& value, std::string& reason) = 0;
  virtual void RemoveItem(const std::string& key) = 0;
};

class MemoryKeyValueStore : public KeyValueStore {
public:
  explicit MemoryKeyValueStore(std::size_t quotaBytes = 5u << 20) : quota_(quotaBytes) {}

  GetOutcome GetItem(const std::string& key, std::string& value, std::string& reason) override;
  bool SetItem(const std::string& key, const std::string& value, std::string& reason) override;
  void RemoveItem(const std::string& key) override;

  // Blocked: every get and set fails, removes do nothing (storage switched off for the page).
  void SetBlocked(bool blocked) { blocked_ = blocked; }
  void SetQuota(std::size_t bytes) { quota_ = bytes; }
  const std::map<std::string, std::string>& Items() const { return items_; }
  std::size_t UsedBytes() const;

private:
  std::map<std::string, std::string> items_;
  std::size_t quota_;
  bool blocked_ = false;
};

#if defined(__EMSCRIPTEN__)
class BrowserLocalStorage : public KeyValueStore {
public:
  GetOutcome GetItem(const std::string& key, std::string& value, std::string& reason) override;
  bool SetItem(const std::string& key, const std::string& value, std::string& reason) override;
  void RemoveItem(const std::string& key) override;
};
#endif

}  // namespace engine
