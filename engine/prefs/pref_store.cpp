/*
 * Holds preferences in a map and moves them to and from one JSON document through a storage
 * object. Construction reads and decodes the document; edits touch only the map and mark it dirty,
 * and a save encodes the whole map again. If the document exists but could not be read, edits are
 * also recorded as pending deletes or a pending clear. The next save of a dirty store must then
 * read the document and merge those edits before it may write.
 */
#include "engine/prefs/pref_store.h"

#include <cstdint>      // uint32_t code points
#include <string_view>  // UTF-8 check input
#include <utility>      // std::move

#include <nlohmann/json.hpp>  // the file's JSON

#include "engine/core/errors.h"       // ArgumentError, SerializationError, IOError
#include "engine/core/log.h"          // error lines for bad files and failed saves

namespace engine {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Values = std::map<std::string, std::string>;

// Encode writes this and DecodeText demands it, as with the version below. Changing either makes
// documents already stored count as corrupt, so they are set aside on load.
constexpr const char* kFormat = "beatskate-prefs";
constexpr int kVersion = 1;

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF. The JSON writer
// refuses exactly these, so checking at SetString keeps Save from failing later.
bool IsValidUtf8(std::string_view s) {
  // Indexed by sequence length: the smallest code point that needs that many bytes. The bytes C0
  // AF decode to 0x2F, below the 0x80 of length 2, so this overlong form is refused.
  static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char lead = static_cast<unsigned char>(s[i]);
    size_t length = 0;
    uint32_t code = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, code = lead & 0x07;
    } else {
      return false;
    }
    // Catches a sequence cut off by the end of the text before the loop reads past it.
    if (s.size() - i < length) return false;
    for (size_t k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return false;
    i += length;
  }
  return true;
}

// Parses the file's text. Raises SerializationError saying what is wrong.
Values DecodeText(const std::string& text) {
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::exception& e) {
    // Every failure of the parse, a number beyond double range ("out_of_range") included.
    // Drop the library's "[json.exception.parse_error.101] " tag; keep line and column.
    std::string what = e.what();
    const size_t tag_end = what.find("] ");
    if (tag_end != std::string::npos) what.erase(0, tag_end + 2);
    // Decode catches only SerializationError, so the library's exception must be converted here
    // for bad JSON to count as Corrupt.
    throw SerializationError("not JSON: " + what);
  }
  if (!root.is_object()) throw SerializationError("not a prefs file: top level is not an object");
  const auto format = root.find("format");
  // A value that is not a string compares unequal too, so it needs no type check of its own.
  if (format == root.end() || *format != kFormat)
    throw SerializationError(std::string("not a prefs file: \"format\" is not \"") + kFormat + "\"");
  const auto version = root.find("version");
  // A version written as 1.0 parses as a floating-point number and is refused here.
  if (version == root.end() || !version->is_number_integer())
    throw SerializationError("\"version\" is missing or not a whole number");
  if (*version != kVersion) throw SerializationError("unsupported version " + version->dump());
  const auto values = root.find("values");
  if (values == root.end() || !values->is_object())
    throw SerializationError("\"values\" is missing or not an object");

  Values out;
  for (const auto& [key, value] : values->items()) {
    // One value of another type rejects the whole document; no partial map is returned.
    if (!value.is_string())
      throw SerializationError("value of key " + Json(key).dump() + " is " + value.type_name() +
                               ", not a string");
    out.emplace(key, value.get<std::string>());
  }
  return out;
}

std::string Encode(const Values& values) {
  const Json root = {{"format", kFormat}, {"version", kVersion}, {"values", values}};
  return root.dump(2) + "\n";
}

// Sets a corrupt document aside under "<name>.corrupt" (or the next free name) and returns the
// log text telling where it went.
std::string SetAside(PrefStorage& storage) {
  // A failed move becomes part of the log text instead of an exception, so loading carries on with
  // an empty store.
  try {
    return "moved it to " + storage.SetAside(".corrupt");
  } catch (const IOError& e) {
    return std::string("could not move it aside (") + e.what() + ")";
  }
}

}  // namespace

fs::path PrefStore::MoveAside(const fs::path& file, const std::string& suffix) {
  return FilePrefStorage::MoveAside(file, suffix);
}

PrefStore::ReadOutcome PrefStore::Peek(const fs::path& file, Values& out, std::string& reason) {
  FilePrefStorage storage(file);
  return Decode(storage, out, reason);
}

PrefStore::ReadOutcome PrefStore::Decode(PrefStorage& storage, Values& out, std::string& reason) {
  std::string text;
  switch (storage.Read(text, reason)) {
    case PrefStorage::ReadOutcome::Missing:
      return ReadOutcome::Missing;
    case PrefStorage::ReadOutcome::Unreadable:
      return ReadOutcome::Unreadable;
    case PrefStorage::ReadOutcome::Read:
      break;
  }
  try {
    // The assignment happens only after the whole text has decoded, so a corrupt document leaves
    // `out` as the caller passed it.
    out = DecodeText(text);
    return ReadOutcome::Read;
  } catch (const SerializationError& e) {
    reason = e.what();
    return ReadOutcome::Corrupt;
  }
}

namespace {
std::unique_ptr<PrefStorage> FileStorageFor(const fs::path& file) {
  if (file.filename().empty())
    throw ArgumentError("PrefStore needs a file path, got \"" + file.string() + "\"");
  return std::make_unique<FilePrefStorage>(file);
}
}  // namespace

// The delegated constructor runs to its end, loading included, before file_ is set, so Load must
// reach the document through storage_ alone.
PrefStore::PrefStore(fs::path file) : PrefStore(FileStorageFor(file)) { file_ = std::move(file); }

PrefStore::PrefStore(std::unique_ptr<PrefStorage> storage) : storage_(std::move(storage)) {
  if (!storage_) throw ArgumentError("PrefStore needs a storage");
  Load();
}

PrefStore::ReadOutcome PrefStore::Read(Values& out, std::string& reason) {
  const ReadOutcome outcome = Decode(*storage_, out, reason);
  if (outcome == ReadOutcome::Corrupt)
    Log::Error("Prefs " + storage_->Name() + " is corrupt (" + reason + "); " + SetAside(*storage_) +
               " and started empty");
  return outcome;
}

void PrefStore::Load() {
  storage_->Prepare();
  std::string reason;
  // Missing and Corrupt leave the map empty with saving allowed; only Unreadable holds saves back.
  if (Read(values_, reason) == ReadOutcome::Unreadable) {
    unread_ = true;
    Log::Error("Prefs " + storage_->Name() + " cannot be read (" + reason +
               "); started empty and it will not be written over until it can be read");
  }
}

bool PrefStore::RetryRead() {
  Values stored;
  std::string reason;
  switch (Read(stored, reason)) {
    case ReadOutcome::Unreadable:
      ReportFailure("Prefs " + storage_->Name() + " not saved: it still cannot be read (" +
                    reason + ") and is kept as it is");
      return false;
    case ReadOutcome::Read:
      // The order matters: clear, then deletes, then our values, so a key deleted and later set
      // again survives. With {a:1, b:2} stored, deleting a and setting c to 3 while unread gives
      // {b:2, c:3}.
      if (clearedWhileUnread_) stored.clear();
      for (const std::string& key : deletedWhileUnread_) stored.erase(key);
      for (auto& [key, value] : values_) stored[key] = std::move(value);
      values_ = std::move(stored);
      break;
    case ReadOutcome::Missing:
    case ReadOutcome::Corrupt:
      break;  // nothing left to keep: our values are the whole store
  }
  // From here values_ is the complete store. If the write that follows fails, the next save skips
  // the reading and writes this merged map.
  unread_ = false;
  clearedWhileUnread_ = false;
  deletedWhileUnread_.clear();
  return true;
}

void PrefStore::ReportFailure(const std::string& text) {
  // The text includes the reason, so a failure with a new cause is logged even when the one before
  // it was not cleared.
  if (text != lastFailure_) Log::Error(text);
  lastFailure_ = text;
}

std::string PrefStore::GetString(const std::string& key, const std::string& fallback) const {
  const auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void PrefStore::SetString(const std::string& key, const std::string& value) {
  // Both checks come before any change, so a rejected call leaves the map and the dirty flag
  // alone.
  if (!IsValidUtf8(key)) throw ArgumentError("PrefStore key is not valid UTF-8");
  if (!IsValidUtf8(value))
    throw ArgumentError("PrefStore value of key " + Json(key).dump() + " is not valid UTF-8");
  values_[key] = value;
  dirty_ = true;
}

bool PrefStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void PrefStore::DeleteKey(const std::string& key) {
  if (unread_) {
    // The key may be in the file not read yet; the delete must reach it.
    deletedWhileUnread_.insert(key);
    values_.erase(key);
    // Dirty even when the map never held the key: Save returns early on a clean store, and the
    // delete would not reach the document.
    dirty_ = true;
    return;
  }
  // Deleting an absent key leaves a clean store clean, which spares a needless write.
  if (values_.erase(key) != 0) dirty_ = true;
}

void PrefStore::DeleteAll() {
  if (unread_) {
    clearedWhileUnread_ = true;
    // The pending clear already covers earlier deletes; those made after it are recorded afresh.
    deletedWhileUnread_.clear();
    values_.clear();
    dirty_ = true;
    return;
  }
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

std::vector<std::string> PrefStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& entry : values_) keys.push_back(entry.first);
  return keys;
}

bool PrefStore::Save() {
  if (!dirty_) return true;
  // The merge has to precede the encoding below, or the write would replace stored values that
  // were never loaded.
  if (unread_ && !RetryRead()) return false;
  try {
    storage_->Write(Encode(values_));
  } catch (const SerializationError& e) {
    const std::string what = e.what();
    ReportFailure("Prefs " + storage_->Name() + " not saved: " + what);
    return false;
  }
  if (!lastFailure_.empty()) Log::Info("Prefs " + storage_->Name() + " saved after failing before");
  lastFailure_.clear();
  // Reached only once the write has returned normally, so after a failure the store stays dirty
  // and a later call tries again.
  dirty_ = false;
  return true;
}

}  // namespace engine
