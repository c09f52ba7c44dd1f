/*
 * Gives the process one folder of its own, made on the first ScratchFolder call and kept in a
 * static, and writes whole files; failing to do either stops the run.
 */
#include "support/scratch_folder.h"

#include <cstdio>    // fopen, fwrite
#include <cstdlib>   // abort, atexit
#include <string>    // folder names
#include <unistd.h>  // getpid

namespace fuzz {
namespace {

std::filesystem::path Make() {
  std::error_code ec;
  std::filesystem::path base = "/dev/shm";
  if (!std::filesystem::is_directory(base, ec)) base = std::filesystem::temp_directory_path();
  std::filesystem::path folder = base / ("beatskate-fuzz-" + std::to_string(getpid()));
  // A killed run may have left a folder under the same reused process id. The check below sees
  // only create_directories, which resets ec.
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "fuzz: cannot make %s: %s\n", folder.c_str(), ec.message().c_str());
    std::abort();
  }
  return folder;
}

void RemoveAtExit() {
  std::error_code ec;
  std::filesystem::remove_all(ScratchFolder(), ec);
}

}  // namespace

const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    auto f = Make();
    std::atexit(RemoveAtExit);
    return f;
  }();
  return folder;
}

void WriteBytes(const std::filesystem::path& file, const uint8_t* data, std::size_t size) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::FILE* out = std::fopen(file.c_str(), "wb");
  // An empty input skips fwrite, and fclose is checked because buffered data may fail to reach the
  // file only there.
  if (!out || (size != 0 && std::fwrite(data, 1, size, out) != size) || std::fclose(out) != 0) {
    std::fprintf(stderr, "fuzz: cannot write %s\n", file.c_str());
    std::abort();
  }
}

}  // namespace fuzz
