// Process limits for tests that need the system to fail: a file-size limit that makes writes
// stop part-way, and a descriptor limit used up so that opening a file fails.
#pragma once

#include <vector>  // the descriptors held open

#include <sys/resource.h>  // rlimit

namespace testlimits {

// While alive, no file can grow beyond `bytes`; a write past it fails with EFBIG instead of
// the signal that would end the process.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
  rlimit saved_{};
  void (*savedHandler_)(int) = nullptr;
};

// While alive, every descriptor the process may have is taken: open() fails with EMFILE.
class DescriptorsUsedUp {
public:
  DescriptorsUsedUp();
  ~DescriptorsUsedUp();
  DescriptorsUsedUp(const DescriptorsUsedUp&) = delete;
  DescriptorsUsedUp& operator=(const DescriptorsUsedUp&) = delete;

private:
  rlimit saved_{};
  std::vector<int> held_;
};

}  // namespace testlimits
