/*
 * Turns a named JSON resource into an object template and keeps it in a cache attached to the
 * current world, so a later request for the same name skips reading and parsing. Instantiate goes
 * through Load and copies the result. The cache owns the templates and callers borrow plain
 * pointers.
 */
#include "ui/common/resource_prefab.h"

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/serialization/json.h"

namespace ui::common {
namespace {

struct PrefabCache {
  std::unordered_map<std::string, std::unique_ptr<engine::assets::Prefab>> loaded;
};

}  // namespace

const engine::assets::Prefab* ResourcePrefabs::Load(std::string_view name) {
  auto& cache = engine::World::Current().GetExtension<PrefabCache>().loaded;
  const std::string key(name);
  if (auto it = cache.find(key); it != cache.end()) return it->second.get();
  std::optional<std::string> text = engine::assets::Resources::LoadText(key);
  if (!text) {
    engine::Debug::LogError(engine::LogTag{"ResourcePrefabs"}, "no template " + key);
    return nullptr;
  }
  // The final false makes malformed text come back as a discarded value instead of an exception.
  engine::serialization::Json json = engine::serialization::Json::parse(*text, nullptr, false);
  if (json.is_discarded()) {
    engine::Debug::LogError(engine::LogTag{"ResourcePrefabs"}, "template " + key + " is not JSON");
    return nullptr;
  }
  std::string error;
  std::unique_ptr<engine::assets::Prefab> prefab = engine::assets::Prefab::FromJson(std::move(json), &error);
  if (!prefab) {
    engine::Debug::LogError(engine::LogTag{"ResourcePrefabs"}, "template " + key + " cannot be built: " + error);
    return nullptr;
  }
  // Failed names never get here, so the next request for one tries the resource again and logs
  // again.
  return cache.emplace(key, std::move(prefab)).first->second.get();
}

engine::GameObject* ResourcePrefabs::Instantiate(std::string_view name, engine::Transform* parent) {
  const engine::assets::Prefab* prefab = Load(name);
  return prefab ? prefab->Instantiate(parent) : nullptr;
}

}  // namespace ui::common
