#pragma once
#include <vector>

#include "engine/core/object.h"
#include "traffic/roads/road_data.h"
#include "traffic/spawner/traffic_player_path.h"

namespace vehicle::behaviours {
class VehiclePathBehaviour;
}

namespace race::wiring {

// The player car's path behaviour as the traffic spawner reads it. The behaviour keeps trackers
// only for the roads that loaded, so each is found by its road (or level index), not by place.
class PlayerPathForTraffic final : public traffic::spawner::ITrafficPlayerPath {
 public:
  // The traffic roads in level order, none for a failed road.
  PlayerPathForTraffic(vehicle::behaviours::VehiclePathBehaviour* path,
                       std::vector<const traffic::roads::RoadData*> roads);

  [[nodiscard]] engine::Vector3 PathPosition() const override;
  [[nodiscard]] int TrafficSegmentTrackerCount() const override { return static_cast<int>(_roads.size()); }
  [[nodiscard]] const traffic::roads::TrafficSegmentData* TrafficSegment(int trafficRoadIndex) const override;
  [[nodiscard]] int TrafficWaypointIndex(int trafficRoadIndex, int laneIndex) const override;

 private:
  engine::Ref<vehicle::behaviours::VehiclePathBehaviour> _path;
  std::vector<const traffic::roads::RoadData*> _roads;
};

}  // namespace race::wiring
