#include "engine/prefs/atomic_file.h"

#include <cerrno>        // errno after failed system calls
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
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

private:
  int fd_;
};

void WriteAll(int fd, std::string_view contents, const fs::path& temp) {
  while (!contents.empty()) {
    ssize_t n = ::write(fd, contents.data(), contents.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("cannot write " + temp.string(), errno);
    }
    contents.remove_prefix(static_cast<size_t>(n));
  }
}

// Creates a temporary of our own beside `file`; `temp` receives its name.
int CreateTemporary(const fs::path& file, fs::path& temp) {
  for (int n = 0; n < kTemporaryAttempts; ++n) {
    temp = TemporaryFor(file, n);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) Fail("cannot create temporary file " + temp.string(), errno);
  }
  temp.clear();
  Fail("cannot create temporary file beside " + file.string(), EEXIST);
}

void WriteTemporary(Descriptor& fd, const fs::path& temp, std::string_view contents) {
  WriteAll(fd.Get(), contents, temp);
  if (::fsync(fd.Get()) != 0) Fail("cannot flush " + temp.string(), errno);
  if (!fd.Close()) Fail("cannot close " + temp.string(), errno);
}

void FlushFolder(const fs::path& folder) {
  Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Get() < 0) Fail("cannot open folder " + folder.string() + " to flush it", errno);
  // Some file systems cannot flush a folder at all (EINVAL); nothing more can be done there.
  if (::fsync(fd.Get()) != 0 && errno != EINVAL) Fail("cannot flush folder " + folder.string(), errno);
}

}  // namespace

void ReplaceFileAtomically(const fs::path& file, std::string_view contents) {
  const fs::path folder = FolderOf(file);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) throw SerializationError("cannot create folder " + folder.string() + ": " + ec.message());

  fs::path temp;
  Descriptor fd(CreateTemporary(file, temp));
  try {
    WriteTemporary(fd, temp, contents);
    if (::rename(temp.c_str(), file.c_str()) != 0) Fail("cannot replace " + file.string(), errno);
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
  FlushFolder(folder);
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
