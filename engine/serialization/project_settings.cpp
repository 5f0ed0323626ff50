/*
 * Loads a settings file and applies its layer names one by one. A file that cannot be read or is
 * not an object fails before a name is set, while a bad entry is logged and skipped, and only the
 * result turns false.
 */
#include "engine/serialization/project_settings.h"

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/serialization/content_file.h"

namespace engine::serialization {

bool LoadProjectSettings(const std::string& path) {
  std::optional<Json> read = LoadJsonFile(path, "ProjectSettings");
  if (!read) return false;
  const Json& doc = *read;
  if (!doc.is_object()) {
    Debug::LogError(engine::LogTag{"ProjectSettings"}, "'" + path + "' is not a JSON object");
    return false;
  }
  bool ok = true;
  if (auto it = doc.find("layers"); it != doc.end() && it->is_object()) {
    for (auto& [index, name] : it->items()) {
      // Stays -1 when the index does not convert, as with "ui", so the range check below refuses
      // it like 32.
      int layer = -1;
      try {
        layer = std::stoi(index);
      } catch (...) {
      }
      if (layer < 0 || layer > 31 || !name.is_string()) {
        Debug::LogError(engine::LogTag{"ProjectSettings"}, "'" + path + "': bad layer entry \"" + index + "\"");
        ok = false;
        continue;
      }
      Layers::SetName(layer, name.get<std::string>());
    }
  }
  return ok;
}

}  // namespace engine::serialization
