// fuzz_prefs: any bytes as the preference store's file. Loading never raises: the store
// starts with the file's values, or sets a corrupt file aside and starts empty. A file it
// read must save and load again to the same values.
#include <cstdint>     // input bytes
#include <cstdlib>     // abort on a broken promise
#include <filesystem>  // the store's file
#include <map>         // values compared
#include <string>      // keys and values

#include "engine/core/log.h"           // error lines kept off the console
#include "engine/prefs/pref_store.h"  // under test
#include "support/scratch_folder.h"    // where the file goes

namespace {

std::map<std::string, std::string> ValuesOf(const engine::PrefStore& store) {
  std::map<std::string, std::string> values;
  for (const auto& key : store.Keys()) values[key] = store.GetString(key);
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path folder = fuzz::ScratchFolder() / "prefs";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);  // also the files earlier inputs set aside
  const std::filesystem::path file = folder / "prefs.json";
  fuzz::WriteBytes(file, data, size);

  engine::LogCapture quiet;
  engine::PrefStore store(file);
  if (!std::filesystem::exists(file)) {  // set aside as corrupt
    if (!store.Keys().empty()) std::abort();
    return 0;
  }
  const auto values = ValuesOf(store);
  // Save the values read (setting one marks the store dirty) and read them back.
  store.SetString("fuzz", "saved");
  if (!store.Save()) std::abort();
  engine::PrefStore again(file);
  auto expected = values;
  expected["fuzz"] = "saved";
  if (ValuesOf(again) != expected) std::abort();
  return 0;
}
