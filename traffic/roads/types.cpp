/*
 * Hands eight road and vehicle classes to the one shared type registry in a single call; a class
 * left out of this list is not registered here, so a new content type must join it.
 */
#include "traffic/roads/types.h"

#include "engine/serialization/type_registry.h"
#include "traffic/roads/lane_data.h"
#include "traffic/roads/lane_gizmo_settings.h"
#include "traffic/roads/road_data.h"
#include "traffic/roads/traffic_system_config.h"
#include "traffic/roads/traffic_vehicle_data.h"
#include "traffic/roads/waypoint_config.h"

namespace traffic::roads {

void RegisterRoadsTypes() {
  engine::serialization::TypeRegistry::Instance()
      .RegisterAll<LaneData, LaneGizmoSettingsVariable, RoadData, WaypointConfig, TrafficSystemConfig,
                   TrafficVehicleTypes, TrafficVehicleData, TrafficVehicleContainer>();
}

}  // namespace traffic::roads
