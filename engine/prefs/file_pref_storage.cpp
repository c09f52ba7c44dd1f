#include <cerrno>        // errno after a failed read
#include <cstdio>        // fopen/fread to read the file
#include <cstring>       // strerror for reasons
#include <system_error>  // error codes from std::filesystem

#include "engine/core/errors.h"        // IOError
#include "engine/prefs/atomic_file.h"  // crash-safe writes
#include "engine/prefs/pref_storage.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Reads the whole file into `text`. Returns 0 or the errno of the failure.
int ReadWholeFile(const fs::path& file, std::string& text) {
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return errno;
  char buffer[1 << 14];
  size_t n = 0;
  errno = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, n);
  const int error = std::ferror(in) ? (errno ? errno : EIO) : 0;
  std::fclose(in);
  return error;
}

}  // namespace

void FilePrefStorage::Prepare() { RemoveStaleTemporaries(file_); }

PrefStorage::ReadOutcome FilePrefStorage::Read(std::string& text, std::string& reason) {
  const int error = ReadWholeFile(file_, text);
  if (error == ENOENT || error == ENOTDIR) return ReadOutcome::Missing;
  if (error != 0) {
    reason = std::strerror(error);
    return ReadOutcome::Unreadable;
  }
  return ReadOutcome::Read;
}

void FilePrefStorage::Write(std::string_view text) { ReplaceFileAtomically(file_, text); }

std::string FilePrefStorage::SetAside(const std::string& suffix) { return MoveAside(file_, suffix).string(); }

fs::path FilePrefStorage::MoveAside(const fs::path& file, const std::string& suffix) {
  fs::path aside = file;
  aside += suffix;
  std::error_code ec;
  for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n) {
    aside = file;
    aside += suffix + "-" + std::to_string(n);
  }
  fs::rename(file, aside, ec);
  if (ec) throw IOError(file.string() + ": " + ec.message());
  return aside;
}

}  // namespace engine
