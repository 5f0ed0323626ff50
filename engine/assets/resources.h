#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/assets/data_asset.h"

namespace engine::assets {

// Built-in resources: data assets shipped with the game in content/resources, loaded by name
// synchronously ("AddressableLoader/AddressableMapping" is the file
// content/resources/AddressableLoader/AddressableMapping.json). Each name loads once per world;
// the world owns what was loaded.
class Resources {
 public:
  // Null (with a log line naming the file and the reason) when missing or malformed; a malformed
  // file is reported once, until it changes.
  static DataAsset* Load(std::string_view name);
  template <class T>
  static T* Load(std::string_view name) {
    return dynamic_cast<T*>(Load(name));
  }
  // Loads without logging a missing file (for optional resources).
  static DataAsset* TryLoad(std::string_view name);
  [[nodiscard]] static bool Exists(std::string_view name);
  // The text of a resource that is not a data asset (a JSON list, a table), read as it is;
  // nothing when the file is missing or the name leaves the resources folder. Not cached.
  [[nodiscard]] static std::optional<std::string> LoadText(std::string_view name);
  static void Unload(std::string_view name);
  static void UnloadAll();

  // The folder resources are read from: <content>/resources unless set.
  static std::string Root();
  static void SetRoot(std::string folder);

  // Per-world cache behind the static calls.
  struct Cache {
    std::unordered_map<std::string, std::unique_ptr<DataAsset>> loaded;
    // Files that failed to load, as they were then (size and modification time): asked for
    // again unchanged, they answer null at once, without reading or logging once more.
    struct FailedFile {
      std::uintmax_t size = 0;
      std::filesystem::file_time_type written;
    };
    std::unordered_map<std::string, FailedFile> failed;
    std::string root;
  };
};

}  // namespace engine::assets
