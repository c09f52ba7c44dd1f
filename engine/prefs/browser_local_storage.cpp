// The page's window.localStorage, reached from the browser build. A call that throws
// (storage switched off, quota exceeded) becomes a failure with the browser's own text.
#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>  // EM_JS: the page's side of each call

#include "engine/prefs/key_value_store.h"

// The JavaScript side answers a text in two steps: the first call keeps it on the module and
// answers its UTF-8 length, the second copies it into memory the C++ side has made room for.
// The get answers -1 for a missing item, -2 when the storage failed (the kept text is why).
EM_JS(int, beatskate_storage_get, (const char* key), {
  try {
    var value = window.localStorage.getItem(UTF8ToString(key));
    if (value === null) return -1;
    Module["beatskateStorageText"] = value;
    return lengthBytesUTF8(value);
  } catch (e) {
    Module["beatskateStorageText"] = String(e);
    return -2;
  }
});
// 0 when set; otherwise the UTF-8 length of the kept failure text.
EM_JS(int, beatskate_storage_set, (const char* key, const char* value), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 0;
  } catch (e) {
    var text = String(e) || "storage refused the value";
    Module["beatskateStorageText"] = text;
    return lengthBytesUTF8(text);
  }
});
EM_JS(void, beatskate_storage_remove, (const char* key), {
  try {
    window.localStorage.removeItem(UTF8ToString(key));
  } catch (e) {
  }
});
EM_JS(int, beatskate_storage_error_length, (), {
  return lengthBytesUTF8(String(Module["beatskateStorageText"] || ""));
});
EM_JS(void, beatskate_storage_take, (char* out, int size), {
  stringToUTF8(String(Module["beatskateStorageText"] || ""), out, size);
  Module["beatskateStorageText"] = "";
});

namespace engine {
namespace {
std::string TakeKeptText(int length) {
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  beatskate_storage_take(text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return text;
}
}  // namespace

KeyValueStore::GetOutcome BrowserLocalStorage::GetItem(const std::string& key, std::string& value,
                                                       std::string& reason) {
  const int length = beatskate_storage_get(key.c_str());
  if (length == -1) return GetOutcome::Missing;
  if (length == -2) {
    reason = TakeKeptText(beatskate_storage_error_length());
    return GetOutcome::Failed;
  }
  value = TakeKeptText(length);
  return GetOutcome::Found;
}

bool BrowserLocalStorage::SetItem(const std::string& key, const std::string& value, std::string& reason) {
  const int failure = beatskate_storage_set(key.c_str(), value.c_str());
  if (failure == 0) return true;
  reason = TakeKeptText(failure);
  return false;
}

void BrowserLocalStorage::RemoveItem(const std::string& key) { beatskate_storage_remove(key.c_str()); }

}  // namespace engine
#endif
