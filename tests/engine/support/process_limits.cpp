#include "engine/support/process_limits.h"

#include <csignal>  // SIGXFSZ ignored while the size limit holds

#include <fcntl.h>   // open
#include <unistd.h>  // close

namespace testlimits {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  getrlimit(RLIMIT_FSIZE, &saved_);
  savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = saved_;
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  setrlimit(RLIMIT_FSIZE, &saved_);
  std::signal(SIGXFSZ, savedHandler_);
}

DescriptorsUsedUp::DescriptorsUsedUp() {
  getrlimit(RLIMIT_NOFILE, &saved_);
  rlimit limit = saved_;
  limit.rlim_cur = 64;  // small, so that few descriptors fill it
  setrlimit(RLIMIT_NOFILE, &limit);
  for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) held_.push_back(fd);
}

DescriptorsUsedUp::~DescriptorsUsedUp() {
  for (int fd : held_) ::close(fd);
  setrlimit(RLIMIT_NOFILE, &saved_);
}

}  // namespace testlimits
