// Prints the stored values of save records: the preference key, the Base64 text and the bytes
// in hex. Without arguments it prints a GameData with Level 2 and a PlayerData with Coin 0 and
// CarIndex 1; `print_save_records --stored` prints what the user's save holds instead.
#include <cstdio>      // output
#include <filesystem>  // a throw-away data folder
#include <string>      // arguments
#include <unistd.h>    // getpid for the folder name

#include "engine/app/runtime.h"                   // the engine
#include "engine/prefs/pref_store.h"              // stored values
#include "engine/serialization/base64.h"          // decoding stored text
#include "game/framework/savedata/data_conver.h"  // records to bytes
#include "game/framework/savedata/game_data.h"    // records
#include "game/framework/savedata/player_data.h"
#include "game/game_types.h"                      // the catalogue

namespace {
void PrintStored(engine::PrefStore& prefs, const std::string& key) {
  const std::string text = prefs.GetString(key, "");
  std::printf("%s\n  base64: %s\n  hex:    ", key.c_str(), text.empty() ? "(nothing stored)" : text.c_str());
  if (auto bytes = engine::Base64Decode(text)) {
    for (std::size_t i = 0; i < bytes->size(); ++i) std::printf("%02x%s", (*bytes)[i], (i + 1) % 4 == 0 ? " " : "");
  }
  std::printf("\n");
}
}  // namespace

int main(int argc, char** argv) {
  const bool stored = argc > 1 && std::string(argv[1]) == "--stored";
  engine::TypeRegistry::Main();
  RegisterGameTypes(engine::TypeRegistry::Main());
  engine::TypeRegistry::Main().Seal();

  engine::RuntimeConfig config;
  const auto scratch = std::filesystem::temp_directory_path() / ("beatskate-print-" + std::to_string(getpid()));
  if (!stored) config.paths.persistentData = scratch;
  {
    engine::Runtime runtime(config);
    if (!stored) {
      GameData game;
      game.Level = 2;
      PlayerData player;
      player.Coin = 0;
      player.CarIndex = 1;
      Vantro::SaveData::DataConver::SaveToPlayerPrefs(game, "GameData");
      Vantro::SaveData::DataConver::SaveToPlayerPrefs(player, "PlayerData");
    }
    for (const char* key : {"GameData", "PlayerData", "ModelData"})
      if (runtime.Prefs().HasKey(key)) PrintStored(runtime.Prefs(), key);
    if (!stored) runtime.Prefs().DeleteAll();  // the scratch store is thrown away
  }
  std::filesystem::remove_all(scratch);
  return 0;
}
