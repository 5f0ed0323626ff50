#pragma once
// What a benchmark measures comes from the checkout's content. One that cannot load it would
// measure something else (other scenes, default tunings, error lines) and print figures that look
// real: it stops instead, saying what is missing.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/type_name.h"

namespace bench {

// The checkout: GAME_SOURCE_DIR when set, else the folder the benchmark was built from.
inline std::string SourceDir() {
  if (const char* env = std::getenv("GAME_SOURCE_DIR"); env && *env) return env;
#ifdef GAME_SOURCE_DIR
  return GAME_SOURCE_DIR;
#else
  return ".";
#endif
}

[[noreturn]] inline void StopWithoutContent(const char* bench, const std::string& what) {
  std::fprintf(stderr, "%s: %s; nothing was measured (GAME_SOURCE_DIR names the checkout, now %s)\n", bench,
               what.c_str(), SourceDir().c_str());
  std::exit(1);
}

// The checkout's content folder; stops when it holds no content catalog.
inline std::string ContentDir(const char* bench) {
  const std::string dir = SourceDir() + "/content";
  if (!std::filesystem::is_regular_file(dir + "/catalog.json")) StopWithoutContent(bench, "no content at " + dir);
  return dir;
}

// Stops unless every single-instance resource named loads from the built-in resources.
template <class... Resource>
void RequireResources(const char* bench) {
  auto require = [bench](bool loaded, std::string_view name) {
    if (!loaded) StopWithoutContent(bench, "the resource " + std::string(name) + " did not load");
  };
  (require(Resource::Instance() != nullptr, engine::ShortTypeName<Resource>()), ...);
}

}  // namespace bench
