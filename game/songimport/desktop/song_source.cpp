/*
 * Serves a song's bytes from an open file or from memory behind one reading position. OpenFile
 * hands back a source only once the opened descriptor has proved to be a regular file; Read, Seek
 * and Head then work on the same at_ and size_, and a negative fd_ selects the bytes in memory.
 * Files are read with pread, which leaves the descriptor's own offset alone, so at_ is the only
 * record of the position.
 */
#include "game/songimport/desktop/song_source.h"

#include <cerrno>      // why a read failed
#include <cstring>     // memcpy, strerror
#include <fcntl.h>     // open
#include <sys/stat.h>  // what the file is
#include <unistd.h>    // pread, close
#include <utility>     // exchange

#include "game/songimport/song_import_error.h"  // refusals

namespace songimport {
namespace {

// What a path that is no regular file is, for the sentence.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

}  // namespace

SongSource SongSource::OpenFile(const std::filesystem::path& file) {
  SongSource s;
  s.name_ = file.string();
  // Without blocking: opening a named pipe would otherwise wait for a writer.
  s.fd_ = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (s.fd_ < 0) {
    // Kept before stat, which may overwrite errno.
    const int why = errno;
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
      throw SongImportError(s.name_ + " is " + KindOf(st.st_mode) + ", not a song file; pick a sound file.");
    throw SongImportError("The file " + s.name_ + " cannot be read (" + std::strerror(why) + ").");
  }
  struct stat st {};
  // Asks the descriptor, not the path, so kind and size belong to the very file that will be read.
  // A throw from here on closes it through the destructor of `s`.
  if (::fstat(s.fd_, &st) != 0) throw SongImportError("The file " + s.name_ + " cannot be read (" + std::strerror(errno) + ").");
  if (!S_ISREG(st.st_mode)) {
    const std::string what = s.name_ + " is " + KindOf(st.st_mode) + ", not a song file; " +
                             (S_ISFIFO(st.st_mode) ? "save the song to a file first and import that."
                                                   : "pick a sound file.");
    throw SongImportError(what);
  }
  s.size_ = std::uint64_t(st.st_size);
  return s;
}

SongSource::SongSource(std::string_view bytes) : bytes_(bytes), size_(bytes.size()), name_("the song") {}

SongSource::~SongSource() {
  if (fd_ >= 0) ::close(fd_);
}

// The source moved from is left with -1, so the descriptor is closed once.
SongSource::SongSource(SongSource&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), bytes_(other.bytes_), size_(other.size_), at_(other.at_),
      name_(std::move(other.name_)) {}

std::size_t SongSource::Read(void* out, std::size_t n) {
  if (at_ >= size_ || n == 0) return 0;
  // Subtracting cannot wrap as at_ + n could: with size_ 100 and at_ 90, a request for 64 becomes
  // 10.
  if (std::uint64_t(n) > size_ - at_) n = std::size_t(size_ - at_);
  if (fd_ < 0) {
    std::memcpy(out, bytes_.data() + at_, n);
    at_ += n;
    return n;
  }
  std::size_t done = 0;
  while (done < n) {
    // pread may return fewer bytes than asked, so the loop goes on from at_ + done.
    const ssize_t got = ::pread(fd_, static_cast<char*>(out) + done, n - done, off_t(at_ + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw SongImportError("The file " + name_ + " cannot be read (" + std::strerror(errno) + ").");
    if (got == 0) break;  // the file got shorter while it was read
    done += std::size_t(got);
  }
  at_ += done;
  // The end moves to where the bytes ran out, so AtEnd holds and later reads return 0.
  if (done < n) size_ = at_;
  return done;
}

std::string SongSource::Head(std::size_t n) {
  const std::uint64_t at = at_;
  at_ = 0;
  std::string out(n, '\0');
  out.resize(Read(out.data(), n));
  at_ = at;
  return out;
}

}  // namespace songimport
