/*
 * Works out the module name with a four-part version, and the folders the program reads and
 * writes. AppPaths::Default settles the assets folder first, because the generated and streaming
 * folders are derived from it. The data folder depends only on environment variables.
 */
#include "engine/app/app_info.h"

#include <cstdlib>       // getenv
#include <system_error>  // error_code for filesystem queries
#include <unistd.h>      // readlink of /proc/self/exe

namespace engine {
namespace {
std::filesystem::path ExecutableFolder() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  // readlink adds no terminator, which is why one byte was held back above. A failure or an empty
  // result gives an empty path, and Default then skips its upward search.
  if (n <= 0) return {};
  buf[n] = '\0';
  return std::filesystem::path(buf).parent_path();
}
}  // namespace

std::string AppInfo::ModuleFullName() const {
  // "1.02" -> "1.2.0.0": the numeric parts, padded to four.
  std::string parts[4] = {"0", "0", "0", "0"};
  std::size_t i = 0, start = 0;
  while (i < 4 && start <= version.size()) {
    std::size_t dot = version.find('.', start);
    std::string p = version.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    // Leading zeros go: "02" becomes "2", and a part that is empty or all zeros becomes "0". Parts
    // past the fourth are dropped.
    std::size_t nz = p.find_first_not_of('0');
    parts[i++] = nz == std::string::npos ? "0" : p.substr(nz);
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return moduleName + ", Version=" + parts[0] + "." + parts[1] + "." + parts[2] + "." + parts[3] +
         ", Culture=neutral, PublicKeyToken=null";
}

std::filesystem::path AppPaths::DefaultDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return std::filesystem::path(xdg) / "beatskate";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "beatskate";
}

AppPaths AppPaths::Default() {
  AppPaths p;
  std::error_code ec;
  std::filesystem::path exe = ExecutableFolder();
  // Goes up from the executable's folder, so a program in /opt/game/bin finds /opt/game/assets.
  // The root is its own parent, so without the check below the loop would not end.
  for (auto dir = exe; !dir.empty(); dir = dir.parent_path()) {
    if (std::filesystem::is_directory(dir / "assets", ec)) {
      p.assets = dir / "assets";
      break;
    }
    if (dir == dir.root_path()) break;
  }
  if (p.assets.empty()) p.assets = BEATSKATE_SOURCE_ASSETS;
  // Beside the program when it was installed with its assets, else where the build made them.
  p.generatedAssets = p.assets.parent_path() / "generated-assets";
  if (!std::filesystem::is_directory(p.generatedAssets, ec)) p.generatedAssets = BEATSKATE_GENERATED_ASSETS;
  p.streamingAssets = p.assets / "streaming";
  p.persistentData = DefaultDataFolder();
  return p;
}

}  // namespace engine
