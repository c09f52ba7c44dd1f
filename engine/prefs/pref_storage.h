// Pref storage: where the preference store keeps its one text document.
//
// Does: read the whole document, write it whole (the old one or the new one afterwards, never a
// mix), set a damaged document aside under a free name, and name itself for log lines.
// FilePrefStorage keeps it in a file (atomic replace); KeyValuePrefStorage keeps it under one
// key of a key-value store such as the browser's local storage.
// Does not: parse the document, log, or retry; PrefStore does those.
#pragma once

#include <filesystem>   // the file of the file storage
#include <memory>       // storage handed to the store
#include <string>       // documents, names and reasons
#include <string_view>  // documents to write

namespace engine {

class KeyValueStore;

class PrefStorage {
public:
  enum class ReadOutcome { Missing, Read, Unreadable };

  virtual ~PrefStorage() = default;

  // What log lines call it, after "Prefs ": "file /home/x/prefs.json".
  virtual std::string Name() const = 0;
  // Once, before the first read: clears what crashed writers left behind.
  virtual void Prepare() {}
  // Read: `text` holds the document. Unreadable: `reason` tells why; nothing was changed.
  virtual ReadOutcome Read(std::string& text, std::string& reason) = 0;
  // Replaces the document. Raises SerializationError naming the failure (the old document
  // stays as it was).
  virtual void Write(std::string_view text) = 0;
  // Moves the document to the first free "<name><suffix>", "<name><suffix>-1", ... and answers
  // where it went. Raises IOError when it cannot be moved.
  virtual std::string SetAside(const std::string& suffix) = 0;
};

class FilePrefStorage : public PrefStorage {
public:
  explicit FilePrefStorage(std::filesystem::path file) : file_(std::move(file)) {}

  std::string Name() const override { return "file " + file_.string(); }
  void Prepare() override;
  ReadOutcome Read(std::string& text, std::string& reason) override;
  void Write(std::string_view text) override;
  std::string SetAside(const std::string& suffix) override;

  const std::filesystem::path& File() const { return file_; }
  // The file moved to the first free "<file><suffix>", "<file><suffix>-1", ...; raises IOError.
  static std::filesystem::path MoveAside(const std::filesystem::path& file, const std::string& suffix);

private:
  std::filesystem::path file_;
};

// The document as the value of `key` in `store`; asides are further keys ("<key>.corrupt").
class KeyValuePrefStorage : public PrefStorage {
public:
  KeyValuePrefStorage(std::shared_ptr<KeyValueStore> store, std::string key);

  std::string Name() const override;
  ReadOutcome Read(std::string& text, std::string& reason) override;
  void Write(std::string_view text) override;
  std::string SetAside(const std::string& suffix) override;

private:
  std::shared_ptr<KeyValueStore> store_;
  std::string key_;
};

}  // namespace engine
