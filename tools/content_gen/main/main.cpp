// Writes the generated content set into content/ (or the folder given as the argument).
#include <cstdio>
#include <string>

#include "app/types/types.h"
#include "engine/startup/types.h"
#include "tools/content_gen/content_set.h"

int main(int argc, char** argv) {
  // The content names its classes by type: without them the assets would be written empty.
  engine::RegisterEngineTypes();
  app::RegisterGameTypes();
  const std::string root = argc > 1 ? argv[1] : "content";
  std::string error;
  if (!tools::content_gen::WriteContentSet(root, &error)) {
    std::fprintf(stderr, "content_gen: %s\n", error.c_str());
    return 1;
  }
  std::printf("content_gen: wrote the content set under %s\n", root.c_str());
  return 0;
}
