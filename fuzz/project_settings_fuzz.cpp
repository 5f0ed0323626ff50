// Random bytes as content/project_settings.json: never a crash, and every named layer is found
// again by its name.
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "engine/core/layers.h"
#include "engine/serialization/project_settings.h"
#include "fuzz/fuzz_support.h"

namespace {

const std::string& SettingsFile() {
  static const std::string path = [] {
    // mkstemp replaces the X's in place, so tmpl ends up holding the real path. The static keeps
    // one file for the whole process.
    std::string tmpl = "/tmp/project-settings-fuzz-XXXXXX";
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0) fuzzing::Fail("mkstemp");
    ::close(fd);
    return tmpl;
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using engine::Layers;
  using fuzzing::Check;
  fuzzing::QuietHeadless();
  // Layer names outlive a run, so names from the previous input must be cleared first.
  Layers::ResetToDefaults();
  {
    // The block closes the stream, which flushes the bytes before they are loaded.
    std::ofstream out(SettingsFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  (void)engine::serialization::LoadProjectSettings(SettingsFile());
  for (int layer = 0; layer < 32; ++layer) {
    const std::string name = Layers::LayerToName(layer);
    // Any index will do, as two layers may carry the same name.
    if (!name.empty()) Check(Layers::NameToLayer(name) >= 0, "a named layer is found by its name");
  }
  return 0;
}
