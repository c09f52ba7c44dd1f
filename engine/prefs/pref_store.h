// Preference store: text values by text key, kept in one JSON file.
//
// Does: load the file when the store is made; get, set and delete values in memory; on
// Save() write the whole store back atomically (old file or new one after a crash, never a
// mix). A corrupt file is reported, set aside as "<file>.corrupt" (".corrupt-N" when taken)
// and the store starts empty. Keys and values are any valid UTF-8 text, empty included.
// Does not: save on its own, merge with other writers of the same file (last save wins),
// hold typed values, or guard itself across threads (one owner at a time).
//
// File: {"format":"beatskate-prefs","version":1,"values":{"key":"value",...}}
#pragma once

#include <filesystem>  // the file's path
#include <map>         // values sorted by key
#include <string>      // keys and values
#include <vector>      // key lists

namespace engine {

class PrefStore {
public:
  // Loads `file` if present. Raises ArgumentError for a path without a file name.
  explicit PrefStore(std::filesystem::path file);

  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  // Marks the store dirty; nothing is written until Save(). Raises ArgumentError when the
  // key or the value is not valid UTF-8 (the file could not hold it).
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  std::vector<std::string> Keys() const;  // sorted by byte order

  // Writes the whole store when dirty. True on success or when there is nothing to write.
  // On failure logs one error line (file and reason), keeps the old file and stays dirty.
  bool Save();
  bool IsDirty() const { return dirty_; }
  const std::filesystem::path& File() const { return file_; }

private:
  void Load();

  std::filesystem::path file_;
  std::map<std::string, std::string> values_;
  bool dirty_ = false;
};

}  // namespace engine
