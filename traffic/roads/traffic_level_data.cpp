/*
 * Answers two queries by plain scans of a record's list: an empty permitted list admits no type,
 * and a road without segments has length 0.
 */
#include "traffic/roads/traffic_level_data.h"

namespace traffic::roads {

bool TrafficLaneLevelData::IsVehicleTypePermitted(const TrafficVehicleType& type) const {
  for (const auto& entry : permittedTrafficVehicleTypes) {
    if (entry.vehicleType.Id() == type.Id()) return true;
  }
  return false;
}

float TrafficRoadLevelData::GetTotalSegmentLength() const {
  float total = 0.0f;
  for (const auto& segment : segments) total += segment.segmentLength;
  return total;
}

}  // namespace traffic::roads
