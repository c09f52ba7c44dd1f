// Atomic file replacement for small settings files.
//
// Does: replace a file's whole contents so that a crash at any moment leaves either the old
// file or the new one (write a temporary beside it, flush it to disk, rename it over the old
// one, flush the folder); clear away temporaries that crashed writers left behind.
// Does not: lock against other writers, append, or keep backups. Last rename wins.
#pragma once

#include <cstddef>      // byte counts
#include <filesystem>   // file paths
#include <string_view>  // contents to write

#include <sys/types.h>  // ssize_t

namespace engine {

// The file system calls a replacement makes, in one place: each answers as the system call of
// the same name does (-1 and errno on failure). The base class makes the real calls; a test
// derives from it to record their order or to fail one of them.
class FileCalls {
public:
  virtual ~FileCalls() = default;
  // A new file of our own, opened for writing; fails with EEXIST when the name is taken.
  virtual int CreateExclusive(const std::filesystem::path& file);
  // A folder opened for reading, to flush it.
  virtual int OpenFolder(const std::filesystem::path& folder);
  virtual ssize_t Write(int fd, const char* data, std::size_t size);
  virtual int Sync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const std::filesystem::path& from, const std::filesystem::path& to);
  virtual int Unlink(const std::filesystem::path& file);
};

// Writes `contents` as the new `file`, creating its folder when missing. Raises
// SerializationError (text: what failed and the system's reason) and leaves the old file
// untouched and no temporary behind when any step before the rename fails. A failure to
// flush the folder after the rename is raised too: the new file is in place but may not
// survive a power cut.
void ReplaceFileAtomically(const std::filesystem::path& file, std::string_view contents);
// The same through `calls`.
void ReplaceFileAtomically(const std::filesystem::path& file, std::string_view contents, FileCalls& calls);

// Removes the temporaries of `file` whose writing process is no longer running. Quiet: a
// temporary that cannot be removed stays.
void RemoveStaleTemporaries(const std::filesystem::path& file);

}  // namespace engine
