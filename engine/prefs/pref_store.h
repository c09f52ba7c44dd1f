// Preference store: text values by text key, kept as one JSON document in a PrefStorage: a
// file on the desktop, one item of the page's local storage in the browser.
//
// Does: load the document when the store is made; get, set and delete values in memory; on
// Save() write the whole store back atomically (old document or new one after a crash, never
// a mix). Below, "file" stands for the document wherever its storage keeps it.
// A corrupt file is reported, set aside as "<file>.corrupt" (".corrupt-N" when taken) and the
// store starts empty. Keys and values are any valid UTF-8 text, empty included.
// A file that exists but cannot be read (no permission, an I/O error, no descriptors left) is
// never written over: the store starts empty, Save() reads the file again first and, once it
// can, keeps the file's values under the changes made since; until then Save() refuses.
// A failed save logs its reason once; the same failure again is quiet until a save succeeds.
// Does not: save on its own or decide when to retry (the runtime backs off), hold typed
// values, or guard itself across threads (one owner at a time).
// Two processes on one file (or two pages of one site): each reads it once at start and each
// save writes its whole store, so the last save wins for the whole file and the other
// process's changes are gone.
//
// File: {"format":"beatskate-prefs","version":1,"values":{"key":"value",...}}
#pragma once

#include <filesystem>  // the file's path
#include <map>         // values sorted by key
#include <memory>      // the storage
#include <set>         // keys deleted while the file could not be read
#include <string>      // keys and values
#include <vector>      // key lists

#include "engine/prefs/pref_storage.h"  // where the document lives

namespace engine {

class PrefStore {
public:
  // Loads `file` if present. Raises ArgumentError for a path without a file name.
  explicit PrefStore(std::filesystem::path file);
  // Loads the document `storage` holds, if any. Raises ArgumentError for no storage.
  explicit PrefStore(std::unique_ptr<PrefStorage> storage);

  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  // Marks the store dirty; nothing is written until Save(). Raises ArgumentError when the
  // key or the value is not valid UTF-8 (the file could not hold it).
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  std::vector<std::string> Keys() const;  // sorted by byte order

  // Writes the whole store when dirty. True on success or when there is nothing to write.
  // On failure logs one error line (file and reason) unless the last failure was the same,
  // keeps the old file and stays dirty.
  bool Save();
  bool IsDirty() const { return dirty_; }
  // True while the file exists but has not been read: saves are refused until it can be.
  bool IsWaitingToRead() const { return unread_; }
  // The file of a store made on a path; empty for any other storage.
  const std::filesystem::path& File() const { return file_; }

  // Reads a store file without making a store and without changing anything on disk (for
  // tools that look at a save). `reason` tells why when the answer is Corrupt or Unreadable.
  enum class ReadOutcome { Missing, Read, Corrupt, Unreadable };
  static ReadOutcome Peek(const std::filesystem::path& file, std::map<std::string, std::string>& out,
                          std::string& reason);
  // Renames `file` to the first free "<file><suffix>", "<file><suffix>-1", ... Answers the new
  // path; raises IOError naming the file when it cannot be moved.
  static std::filesystem::path MoveAside(const std::filesystem::path& file, const std::string& suffix);

private:
  void Load();
  // Reads `storage` and decodes the document into `out`; `reason` says why when it is Corrupt
  // or Unreadable. Changes nothing.
  static ReadOutcome Decode(PrefStorage& storage, std::map<std::string, std::string>& out,
                            std::string& reason);
  // Reads and decodes the document into `out`; a corrupt one is set aside and logged, an
  // unreadable one leaves `reason` set.
  ReadOutcome Read(std::map<std::string, std::string>& out, std::string& reason);
  // Saves are allowed once the file was read (or is gone); merges its values under ours.
  bool RetryRead();
  void ReportFailure(const std::string& text);

  std::unique_ptr<PrefStorage> storage_;
  std::filesystem::path file_;
  std::map<std::string, std::string> values_;
  bool dirty_ = false;
  // While unread_: what was changed since start, to lay over the file once it can be read.
  bool unread_ = false;
  bool clearedWhileUnread_ = false;
  std::set<std::string> deletedWhileUnread_;
  std::string lastFailure_;  // the failure logged last; empty after a success
};

// The store of this build for preferences that would live in `file`: that file on the desktop,
// the page's local storage in the browser (the page's files vanish on reload).
std::unique_ptr<PrefStore> OpenPrefStoreForBuild(const std::filesystem::path& file);

}  // namespace engine
