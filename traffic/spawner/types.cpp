/*
 * Puts TrafficSpawner into the shared type registry when called; nothing here registers it during
 * static initialisation.
 */
#include "traffic/spawner/types.h"

#include "engine/serialization/type_registry.h"
#include "traffic/spawner/traffic_spawner.h"

namespace traffic::spawner {

void RegisterSpawnerTypes() { engine::serialization::TypeRegistry::Instance().RegisterAll<TrafficSpawner>(); }

}  // namespace traffic::spawner
