#include "game/data/table_files.h"

#include "engine/app/runtime.h"         // folders and platform
#include "engine/core/errors.h"         // a missing shipped table
#include "engine/files/file_access.h"   // files and fetches

namespace TableFiles {

std::string ReadTable(const std::string& fileName) {
  engine::Runtime& rt = engine::Runtime::Current();
  const auto persistent = rt.Paths().persistentData / fileName;
  if (auto text = engine::ReadWholeFile(persistent)) return *text;
  return ReadShippedTable(fileName);
}

std::string ReadShippedTable(const std::string& fileName) {
  engine::Runtime& rt = engine::Runtime::Current();
  const engine::Platform platform = rt.Info().platform;
  if (platform == engine::Platform::Android || platform == engine::Platform::IPhone) {
    // Phone packages hold the shipped tables behind a URL. The fetch is polled until done on
    // this thread, as the tables are needed before the frame can go on.
    const std::string folder = rt.Paths().streamingAssets.string();
    const std::string url =
        platform == engine::Platform::IPhone ? "file://" + folder + "/" + fileName : (rt.Paths().streamingAssets / fileName).string();
    auto fetch = engine::UrlFetch::Start(url);
    while (!fetch->Done()) {
    }
    return fetch->Failed() ? std::string() : fetch->Text();
  }

  const auto shipped = rt.Paths().streamingAssets / fileName;
  if (auto text = engine::ReadWholeFile(shipped)) return *text;
  throw engine::IOError("level table " + fileName + " not found (" + shipped.string() + ")");
}

}  // namespace TableFiles
