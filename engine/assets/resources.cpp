/*
 * Turns a resource name into a JSON path under the root folder and loads it through a cache that
 * lives on the current world. Load and TryLoad share LoadImpl, which tries the loaded assets, then
 * the name check, the file and the record of failed files. The cache owns the assets and callers
 * get plain pointers, so Unload and UnloadAll end the life of what they drop.
 */
#include "engine/assets/resources.h"

#include <filesystem>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/serialization/content_file.h"

namespace engine::assets {
namespace {

Resources::Cache& GetCache() { return World::Current().GetExtension<Resources::Cache>(); }

// Names come from code, but keep them inside the resources folder all the same.
bool IsSafeName(std::string_view name) { return serialization::IsSafeRelativePath(name); }

std::string PathOf(std::string_view name) { return Resources::Root() + "/" + std::string(name) + ".json"; }

DataAsset* LoadImpl(std::string_view name, bool logMissing) {
  auto& cache = GetCache();
  std::string key(name);
  // Only names that passed the check below are ever stored, so a hit needs no second check.
  if (auto it = cache.loaded.find(key); it != cache.loaded.end()) return it->second.get();
  if (!IsSafeName(name)) {
    Debug::LogError(engine::LogTag{"Resources"}, "invalid resource name '" + key + "'");
    return nullptr;
  }
  const std::string path = PathOf(name);
  if (!std::filesystem::exists(path)) {
    if (logMissing) Debug::LogError(engine::LogTag{"Resources"}, "resource not found: '" + key + "' (" + path + ")");
    return nullptr;
  }
  // A broken file asked for every frame (a settings asset read by each car's step) is read and
  // reported once, not once per call.
  std::error_code ec;
  // The error_code overloads keep a file that vanishes after the exists test from throwing here.
  Resources::Cache::FailedFile stamp{std::filesystem::file_size(path, ec), std::filesystem::last_write_time(path, ec)};
  if (auto it = cache.failed.find(key);
      it != cache.failed.end() && it->second.size == stamp.size && it->second.written == stamp.written)
    return nullptr;
  std::string error;
  auto asset = LoadDataAssetFile(path, &error);
  if (!asset) {
    Debug::LogError(engine::LogTag{"Resources"}, "failed to load '" + key + "': " + error);
    cache.failed[key] = stamp;
    return nullptr;
  }
  cache.failed.erase(key);
  asset->SetSourceKey(key);
  // A nested key gives its last part: "Cars/Fast" names the asset "Fast".
  if (asset->Name().empty()) asset->SetName(std::filesystem::path(key).filename().string());
  DataAsset* raw = asset.get();
  cache.loaded.emplace(key, std::move(asset));
  return raw;
}

}  // namespace

DataAsset* Resources::Load(std::string_view name) { return LoadImpl(name, true); }
// Only a missing file is silent; a bad name or a broken file is still logged.
DataAsset* Resources::TryLoad(std::string_view name) { return LoadImpl(name, false); }

bool Resources::Exists(std::string_view name) { return IsSafeName(name) && std::filesystem::exists(PathOf(name)); }

std::optional<std::string> Resources::LoadText(std::string_view name) {
  if (!IsSafeName(name)) return std::nullopt;
  std::string text;
  if (!serialization::ReadTextFile(PathOf(name), text)) return std::nullopt;
  return text;
}

void Resources::Unload(std::string_view name) { GetCache().loaded.erase(std::string(name)); }

void Resources::UnloadAll() {
  GetCache().loaded.clear();
  GetCache().failed.clear();
}

std::string Resources::Root() {
  auto& cache = GetCache();
  // An empty root stands for the default, so SetRoot("") goes back to it.
  if (!cache.root.empty()) return cache.root;
  return Application::ContentPath() + "/resources";
}

void Resources::SetRoot(std::string folder) { GetCache().root = std::move(folder); }

}  // namespace engine::assets
