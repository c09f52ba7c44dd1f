/*
 * Keeps imports into one data folder apart, across processes too, with an exclusive flock on a
 * file in it. Take returns the owner of the locked descriptor or throws; a move hands the
 * descriptor on and leaves -1 behind, and the last owner's destructor closes it. The file itself
 * stays on disk, since only the lock on it counts.
 */
#include "game/songimport/import_lock.h"

#include <cerrno>      // why the file would not open
#include <cstring>     // strerror
#include <fcntl.h>     // open
#include <string>      // sentences
#include <sys/file.h>  // flock
#include <unistd.h>    // close
#include <utility>     // exchange

#include "game/songimport/song_import_error.h"  // refusals

namespace songimport {

ImportLock ImportLock::Take(const std::filesystem::path& dataFolder) {
  std::error_code ec;
  // The error is not looked at here: without a folder the open below fails and gives the reason.
  std::filesystem::create_directories(dataFolder, ec);
  const std::filesystem::path file = dataFolder / ".import-lock";
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0)
    throw SongImportError("The game's data folder " + dataFolder.string() + " cannot be written (" +
                          std::strerror(errno) + "), so no song can be imported into it or removed from it.");
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, as close may change errno.
    const int why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK)
      throw SongImportError("Another song is being imported into " + dataFolder.string() +
                            " right now; try again when it is done.");
    throw SongImportError("The game's data folder " + dataFolder.string() + " cannot be locked for the import (" +
                          std::strerror(why) + ").");
  }
  return ImportLock(fd);
}

ImportLock::~ImportLock() {
  if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
}

ImportLock::ImportLock(ImportLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

ImportLock& ImportLock::operator=(ImportLock&& other) noexcept {
  if (this != &other) {
    // Lets go of the lock held so far before taking over the other's.
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

}  // namespace songimport
