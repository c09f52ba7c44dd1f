#include "engine/prefs/atomic_file.h"

#include <cerrno>        // errno after failed system calls
#include <cstddef>       // byte counts
#include <csignal>       // kill(pid, 0) to ask whether a writer still runs
#include <cstring>       // strerror for reasons
#include <string>        // names and messages
#include <system_error>  // error codes from std::filesystem

#include <fcntl.h>   // open flags
#include <unistd.h>  // write, fsync, close, getpid

#include "engine/core/errors.h"  // SerializationError

namespace engine {
namespace {

namespace fs = std::filesystem;

// Temporaries are "<name>.tmp-<pid>-<n>": the pid tells whether the writer is still alive;
// n is the first number whose file could be created exclusively, so a temporary someone else
// is still writing (another thread, a file left by an earlier process with our pid) is never
// opened, truncated or renamed by us.
std::string TemporaryPrefix(const fs::path& file) { return file.filename().string() + ".tmp-"; }

fs::path TemporaryFor(const fs::path& file, int n) {
  fs::path name = TemporaryPrefix(file) + std::to_string(::getpid()) + "-" + std::to_string(n);
  return file.parent_path() / name;
}

constexpr int kTemporaryAttempts = 1000;

// The folder to flush and scan; a bare file name lives in the working folder.
fs::path FolderOf(const fs::path& file) {
  return file.parent_path().empty() ? fs::path(".") : file.parent_path();
}

[[noreturn]] void Fail(const std::string& what, int error) {
  throw SerializationError(what + ": " + std::strerror(error));
}

// Closes a descriptor on every way out; Close() reports the result for the happy path.
class Descriptor {
public:
  Descriptor(FileCalls& calls, int fd) : calls_(calls), fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) calls_.Close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return calls_.Close(fd) == 0;
  }

private:
  FileCalls& calls_;
  int fd_;
};

void WriteAll(FileCalls& calls, int fd, std::string_view contents, const fs::path& temp) {
  while (!contents.empty()) {
    ssize_t n = calls.Write(fd, contents.data(), contents.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("cannot write " + temp.string(), errno);
    }
    contents.remove_prefix(static_cast<size_t>(n));
  }
}

// Creates a temporary of our own beside `file`; `temp` receives its name.
int CreateTemporary(FileCalls& calls, const fs::path& file, fs::path& temp) {
  for (int n = 0; n < kTemporaryAttempts; ++n) {
    temp = TemporaryFor(file, n);
    const int fd = calls.CreateExclusive(temp);
    if (fd >= 0) return fd;
    if (errno != EEXIST) Fail("cannot create temporary file " + temp.string(), errno);
  }
  temp.clear();
  Fail("cannot create temporary file beside " + file.string(), EEXIST);
}

void WriteTemporary(FileCalls& calls, Descriptor& fd, const fs::path& temp, std::string_view contents) {
  WriteAll(calls, fd.Get(), contents, temp);
  if (calls.Sync(fd.Get()) != 0) Fail("cannot flush " + temp.string(), errno);
  if (!fd.Close()) Fail("cannot close " + temp.string(), errno);
}

void FlushFolder(FileCalls& calls, const fs::path& folder) {
  Descriptor fd(calls, calls.OpenFolder(folder));
  if (fd.Get() < 0) Fail("cannot open folder " + folder.string() + " to flush it", errno);
  // Some file systems cannot flush a folder at all (EINVAL); nothing more can be done there.
  if (calls.Sync(fd.Get()) != 0 && errno != EINVAL) Fail("cannot flush folder " + folder.string(), errno);
}

}  // namespace

int FileCalls::CreateExclusive(const fs::path& file) {
  return ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}
int FileCalls::OpenFolder(const fs::path& folder) { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }
ssize_t FileCalls::Write(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }
int FileCalls::Sync(int fd) { return ::fsync(fd); }
int FileCalls::Close(int fd) { return ::close(fd); }
int FileCalls::Rename(const fs::path& from, const fs::path& to) { return ::rename(from.c_str(), to.c_str()); }
int FileCalls::Unlink(const fs::path& file) { return ::unlink(file.c_str()); }

void ReplaceFileAtomically(const fs::path& file, std::string_view contents) {
  FileCalls system;
  ReplaceFileAtomically(file, contents, system);
}

void ReplaceFileAtomically(const fs::path& file, std::string_view contents, FileCalls& calls) {
  const fs::path folder = FolderOf(file);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) throw SerializationError("cannot create folder " + folder.string() + ": " + ec.message());

  fs::path temp;
  Descriptor fd(calls, CreateTemporary(calls, file, temp));
  try {
    WriteTemporary(calls, fd, temp, contents);
    if (calls.Rename(temp, file) != 0) Fail("cannot replace " + file.string(), errno);
  } catch (...) {
    calls.Unlink(temp);
    throw;
  }
  FlushFolder(calls, folder);
}

void RemoveStaleTemporaries(const fs::path& file) {
  const std::string prefix = TemporaryPrefix(file);
  std::error_code ec;
  for (fs::directory_iterator it(FolderOf(file), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    const size_t dash = name.find('-', prefix.size());
    const std::string digits = name.substr(prefix.size(), dash - prefix.size());
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
      continue;
    const pid_t pid = static_cast<pid_t>(std::stol(digits));
    if (pid == ::getpid()) continue;
    if (::kill(pid, 0) != 0 && errno == ESRCH) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
}

}  // namespace engine
