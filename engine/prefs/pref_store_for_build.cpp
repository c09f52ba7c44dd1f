// The one place that picks where preferences live for the platform the program was built for.
#include "engine/prefs/pref_store.h"

#if defined(__EMSCRIPTEN__)
#include "engine/prefs/key_value_store.h"  // the page's local storage
#endif

namespace engine {

std::unique_ptr<PrefStore> OpenPrefStoreForBuild(const std::filesystem::path& file) {
#if defined(__EMSCRIPTEN__)
  // One item of the page's local storage, named for the game; the path is not used.
  (void)file;
  return std::make_unique<PrefStore>(
      std::make_unique<KeyValuePrefStorage>(std::make_shared<BrowserLocalStorage>(), "beatskate-prefs"));
#else
  return std::make_unique<PrefStore>(file);
#endif
}

}  // namespace engine
