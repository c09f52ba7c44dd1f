// The bytes of a song file as the decoders read them, a block at a time: a regular file on
// disk, or bytes in memory (the tests, the fuzz targets). Opening a file refuses at once,
// with a sentence, what is no regular file (a folder, a named pipe, a device, a socket), so a
// pipe never makes an import wait for a writer and /dev/zero is never read.
// Does not: keep the file's bytes, or decode anything.
#pragma once

#include <cstddef>      // block sizes
#include <cstdint>      // positions
#include <filesystem>   // the file
#include <string>       // its name in sentences
#include <string_view>  // bytes in memory

namespace songimport {

class SongSource {
public:
  // Raises SongImportError when the file is not there, cannot be read or is no regular file.
  static SongSource OpenFile(const std::filesystem::path& file);
  // Bytes the caller keeps alive as long as this.
  explicit SongSource(std::string_view bytes);
  ~SongSource();
  SongSource(SongSource&& other) noexcept;
  SongSource& operator=(SongSource&&) = delete;
  SongSource(const SongSource&) = delete;

  std::uint64_t Size() const { return size_; }
  std::uint64_t Tell() const { return at_; }
  bool AtEnd() const { return at_ >= size_; }
  // Up to `n` bytes from where the source is; fewer only at its end. Raises SongImportError
  // when the file cannot be read.
  std::size_t Read(void* out, std::size_t n);
  // Moves to `at`, at most the end.
  void Seek(std::uint64_t at) { at_ = at < size_ ? at : size_; }
  // The first `n` bytes (fewer when the source is shorter), wherever the source is.
  std::string Head(std::size_t n);

private:
  SongSource() = default;
  int fd_ = -1;
  std::string_view bytes_;
  std::uint64_t size_ = 0;
  std::uint64_t at_ = 0;
  std::string name_;
};

}  // namespace songimport
