/*
 * Joins two asset roots fixed at build time with the caller's data folder, creating nothing on
 * disk.
 */
#include "bench/support/game_bench_paths.h"

engine::AppPaths GameBenchPaths(const std::filesystem::path& data) {
  engine::AppPaths paths;
  paths.assets = BEATSKATE_SOURCE_ASSETS;
  paths.generatedAssets = BEATSKATE_GENERATED_ASSETS;
  paths.streamingAssets = paths.assets / "streaming";
  paths.persistentData = data;
  return paths;
}
