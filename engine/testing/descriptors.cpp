/*
 * Opens /dev/null until no descriptor is left, and closes them all and restores the limit on
 * destruction.
 */
#include "engine/testing/descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace engine::testing {

ExhaustedDescriptors::ExhaustedDescriptors() {
  ::getrlimit(RLIMIT_NOFILE, &_saved);
  rlimit low = _saved;
  // Only the soft limit is lowered (1024 becomes 512, 256 stays), as an unprivileged process could
  // not raise the hard one again.
  low.rlim_cur = std::min<rlim_t>(_saved.rlim_cur, 512);
  ::setrlimit(RLIMIT_NOFILE, &low);
  for (;;) {
    int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0) break;
    _fds.push_back(fd);
  }
}

ExhaustedDescriptors::~ExhaustedDescriptors() {
  for (int fd : _fds) ::close(fd);
  ::setrlimit(RLIMIT_NOFILE, &_saved);
}

}  // namespace engine::testing
