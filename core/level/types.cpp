/*
 * Enters the level assets and scene components in the shared type registry, so that content can
 * refer to them by type name. It does not look for an earlier call, so repeated calls rely on
 * Register accepting a type it already holds.
 */
#include "core/level/types.h"

#include "core/level/game_map_data.h"
#include "core/level/level_data.h"
#include "core/level/level_property_overriders.h"
#include "core/level/map_data_markers.h"
#include "core/level/race_series_data.h"
#include "engine/serialization/type_registry.h"

namespace core::level {

void RegisterLevelTypes() {
  auto& registry = engine::serialization::TypeRegistry::Instance();
  registry.Register<LevelData>();
  registry.Register<GameMapData>();
  registry.Register<GameMapDataContainer>();
  registry.Register<RaceSeriesData>();
  registry.Register<RaceSeriesDataContainer>();
  registry.Register<LevelPropReferenceContainer>();
  registry.Register<OverridableBehaviour>();
  // These three are registered unconditionally, whatever the build.
  registry.Register<MapDataCheckPointBehaviourForEditor>();
  registry.Register<MapDataFinishLineBehaviourForEditor>();
  registry.Register<MapDataStartPointBehaviourForEditor>();
}

}  // namespace core::level
