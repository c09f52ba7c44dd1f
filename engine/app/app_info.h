// AppInfo and AppPaths: what the application says about itself and where its files are.
//
// Does: the version text the build declares, the platform identity, the program's module
// name as the save streams record it; the resource folder, the folder of assets the build
// generates (searched second), the streaming-assets folder and
// the persistent data folder ($XDG_DATA_HOME/beatskate, else ~/.local/share/beatskate).
// Does not: create folders (the preference store makes its own when it first writes).
#pragma once

#include <filesystem>  // folder paths
#include <string>      // texts

namespace engine {

enum class Platform { Android, IPhone, Other };

struct AppInfo {
  std::string version = BEATSKATE_VERSION_TEXT;  // e.g. "1.02"
  Platform platform = Platform::Other;
  std::string moduleName = "Beatskate";
  // "Beatskate, Version=1.2.0.0, Culture=neutral, PublicKeyToken=null": the library name of
  // the binary save streams.
  std::string ModuleFullName() const;
};

struct AppPaths {
  std::filesystem::path assets;           // the resource store's root
  std::filesystem::path generatedAssets;  // assets the build made (songs), searched after `assets`
  std::filesystem::path streamingAssets;  // shipped read-only tables
  std::filesystem::path persistentData;   // the user's writable folder

  // Assets next to the program ("assets" beside or above the executable), else the source tree.
  static AppPaths Default();
  // The user's data folder for this game.
  static std::filesystem::path DefaultDataFolder();
};

}  // namespace engine
