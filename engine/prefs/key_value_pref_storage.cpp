/*
 * Keeps the whole preferences document as one item of a key-value store. Reads and writes go to
 * that store under a fixed key, and its answers become the outcomes and exceptions of the storage
 * interface. Setting aside has no rename to lean on, so it copies the item to another key and then
 * removes the original.
 */
#include <utility>  // std::move

#include "engine/core/errors.h"            // SerializationError, IOError
#include "engine/prefs/key_value_store.h"  // the items
#include "engine/prefs/pref_storage.h"

namespace engine {

KeyValuePrefStorage::KeyValuePrefStorage(std::shared_ptr<KeyValueStore> store, std::string key)
    : store_(std::move(store)), key_(std::move(key)) {}

std::string KeyValuePrefStorage::Name() const { return "storage key \"" + key_ + "\""; }

PrefStorage::ReadOutcome KeyValuePrefStorage::Read(std::string& text, std::string& reason) {
  switch (store_->GetItem(key_, text, reason)) {
    case KeyValueStore::GetOutcome::Missing:
      return ReadOutcome::Missing;
    case KeyValueStore::GetOutcome::Found:
      return ReadOutcome::Read;
    case KeyValueStore::GetOutcome::Failed:
      break;
  }
  return ReadOutcome::Unreadable;
}

void KeyValuePrefStorage::Write(std::string_view text) {
  // One item holds the whole document: a refused set leaves the old one in place.
  std::string reason;
  if (!store_->SetItem(key_, std::string(text), reason)) throw SerializationError(reason);
}

std::string KeyValuePrefStorage::SetAside(const std::string& suffix) {
  std::string text, reason;
  if (store_->GetItem(key_, text, reason) != KeyValueStore::GetOutcome::Found)
    throw IOError(Name() + ": " + (reason.empty() ? "nothing to move" : reason));
  std::string aside = key_ + suffix;
  std::string taken;
  // For key "prefs" and suffix ".corrupt" this tries "prefs.corrupt", then "prefs.corrupt-1", and
  // stops when a get no longer answers Found.
  for (int n = 1; store_->GetItem(aside, taken, reason) == KeyValueStore::GetOutcome::Found; ++n)
    aside = key_ + suffix + "-" + std::to_string(n);
  // The copy comes before the removal, so a refused set throws with the document still under its
  // own key.
  if (!store_->SetItem(aside, text, reason)) throw IOError(Name() + ": " + reason);
  store_->RemoveItem(key_);
  return "storage key \"" + aside + "\"";
}

}  // namespace engine
