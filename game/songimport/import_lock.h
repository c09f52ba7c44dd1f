// One import at a time per data folder. An import (or a removal) holds an OS lock (flock) on
// the folder's ".import-lock" file for as long as it runs; a second one, from another window,
// the command line or the same process, is refused at once with a sentence. The OS lets go of
// the lock when the process ends, however it ends, so a killed import never leaves the folder
// locked; the file itself stays (taking it away could let two holders in at once).
// In the browser the lock always succeeds (the compiler's flock pretends to): a page is one
// process, whose song import refuses a second pick while one runs.
// Does not: wait for the lock, or lock anything but imports out (the game reads the folder
// while an import runs; the import's change sets keep what it reads whole).
#pragma once

#include <filesystem>  // the data folder

namespace songimport {

class ImportLock {
public:
  ImportLock() = default;  // holds nothing
  // Takes the lock of `dataFolder` (made when missing); raises SongImportError when another
  // import holds it or the folder cannot be written.
  static ImportLock Take(const std::filesystem::path& dataFolder);
  ~ImportLock();
  ImportLock(ImportLock&& other) noexcept;
  ImportLock& operator=(ImportLock&& other) noexcept;
  ImportLock(const ImportLock&) = delete;
  ImportLock& operator=(const ImportLock&) = delete;

  bool Held() const { return fd_ >= 0; }

private:
  explicit ImportLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace songimport
