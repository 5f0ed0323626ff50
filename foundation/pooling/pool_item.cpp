/*
 * Finds the object a pool copies, building it from the prefab's address when no live one is held.
 */
#include "foundation/pooling/pool_item.h"

#include "engine/assets/addressables.h"
#include "engine/assets/prefab.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace foundation::pooling {

engine::GameObject* PoolItem::Template() {
  if (engine::GameObject* go = prefab.Get()) return go;
  // With neither an object nor an address the result is null, without a log line.
  if (prefabAddress.empty()) return nullptr;
  const std::string path =
      engine::assets::Addressables::LocateFile(prefabAddress, engine::assets::ResourceType::Prefab);
  // This text stands when the catalog gives no path; otherwise LoadFile receives the string for
  // its own message.
  std::string error = "the catalog has no prefab at this address";
  std::unique_ptr<engine::assets::Prefab> loaded =
      path.empty() ? nullptr : engine::assets::Prefab::LoadFile(path, &error);
  if (!loaded) {
    engine::Debug::LogError(engine::LogTag{"PoolItem"}, "Pool template \"" + prefabAddress + "\": " + error);
    return nullptr;
  }
  engine::GameObject* live = loaded->InstantiateTemplate();
  engine::World::Current().Scenes().DontDestroyOnLoad(live);
  // Remembered only after success, so a failed address is tried and logged again on the next call.
  prefab = live;
  return live;
}

}  // namespace foundation::pooling
