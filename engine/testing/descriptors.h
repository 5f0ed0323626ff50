#pragma once
#include <sys/resource.h>

#include <vector>

namespace engine::testing {

// Uses up every file descriptor the process may open while alive (a run whose descriptors are
// all taken), so opening any file fails with EMFILE. The limit is lowered first so this is quick.
class ExhaustedDescriptors {
 public:
  ExhaustedDescriptors();
  ~ExhaustedDescriptors();
  ExhaustedDescriptors(const ExhaustedDescriptors&) = delete;
  ExhaustedDescriptors& operator=(const ExhaustedDescriptors&) = delete;

 private:
  rlimit _saved{};
  std::vector<int> _fds;
};

}  // namespace engine::testing
