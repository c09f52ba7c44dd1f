// Where a benchmark that plays the game finds it: the source tree's assets and tables, the
// songs this build rendered, and a data folder of the benchmark's own.
#pragma once

#include <filesystem>  // folders

#include "engine/app/app_info.h"  // AppPaths

engine::AppPaths GameBenchPaths(const std::filesystem::path& data);
