#include "traffic/roads/types.h"

#include "engine/serialization/type_registry.h"
#include "traffic/roads/lane_data.h"
#include "traffic/roads/lane_gizmo_settings.h"
#include "traffic/roads/road_data.h"
#include "traffic/roads/waypoint_config.h"

namespace traffic::roads {

void RegisterRoadsTypes() {
  engine::serialization::TypeRegistry::Instance().RegisterAll<
      LaneData,
      LaneGizmoSettingsVariable,
      RoadData,
      WaypointConfig>();
}

}  // namespace traffic::roads
