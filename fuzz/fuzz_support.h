#pragma once
// What every fuzz target shares: a quiet, headless engine, a way to stop on a broken promise,
// and the input as text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/core/application.h"
#include "engine/core/log.h"

namespace fuzzing {

[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

inline void Check(bool ok, const char* what) {
  if (!ok) Fail(what);
}

// Once per process: no console output (bad input logs by design), no window.
inline void QuietHeadless() {
  static const bool done = [] {
    engine::Debug::SetConsoleEnabled(false);
    engine::Application::SetHeadless(true);
    return true;
  }();
  (void)done;
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzzing
