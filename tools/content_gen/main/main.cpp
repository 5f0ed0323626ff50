// Writes the generated content set into content/ (or the folder given as the argument).
#include <cstdio>
#include <string>

#include "app/types/types.h"
#include "engine/startup/types.h"
#include "tools/content_gen/content_set.h"

int main(int argc, char** argv) {
  const std::string root = argc > 1 ? argv[1] : "content";
  // The set is written through the classes' content forms: every class must be known.
  engine::RegisterEngineTypes();
  app::RegisterGameTypes();
  std::string error;
  if (!tools::content_gen::WriteContentSet(root, &error)) {
    std::fprintf(stderr, "content_gen: %s\n", error.c_str());
    return 1;
  }
  std::printf("content_gen: wrote the content set under %s\n", root.c_str());
  return 0;
}
