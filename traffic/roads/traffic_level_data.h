#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/type_name.h"
#include "foundation/utilities/weighted_random_picker.h"
#include "traffic/roads/road_data_field.h"
#include "traffic/roads/waypoint_meter.h"

namespace traffic::roads {

// A traffic vehicle type by its id in the global type list; 0 means no type.
struct TrafficVehicleType {
  std::int16_t _id = 0;

  TrafficVehicleType() = default;
  explicit TrafficVehicleType(int id) : _id(static_cast<std::int16_t>(id)) {}
  [[nodiscard]] int Id() const { return _id; }

  template <class V>
  void VisitFields(V& v) {
    v("_id", _id);
  }
};

// How one lane of a traffic road is filled while the player is inside one segment.
struct LaneSpecificSegmentProperties {
  int laneIndex = 0;
  bool isActive = false;  // authoring flag
  // The player's waypoints on the player's current lane that the segment covers, end exclusive.
  int startWaypointIndex = 0;
  int endWaypointIndex = 0;
  int trafficDensity = 5;  // vehicles wanted on the lane
  WaypointMeter spawnDistanceMin{8};
  WaypointMeter spawnDistanceMax{10};

  template <class V>
  void VisitFields(V& v) {
    v("laneIndex", laneIndex);
    v("isActive", isActive);
    v("startWaypointIndex", startWaypointIndex);
    v("endWaypointIndex", endWaypointIndex);
    v("trafficDensity", trafficDensity);
    v("spawnDistanceMin", spawnDistanceMin);
    v("spawnDistanceMax", spawnDistanceMax);
  }
};

// One stretch of a traffic road along the player's path.
struct TrafficSegmentData {
  int roadIndex = 0;     // authoring bookkeeping
  int segmentIndex = 0;  // authoring bookkeeping
  float segmentLength = 10.0f;
  // One entry per lane; the player's current lane index selects the entry.
  std::vector<LaneSpecificSegmentProperties> laneProperties;

  template <class V>
  void VisitFields(V& v) {
    v("roadIndex", roadIndex);
    v("segmentIndex", segmentIndex);
    v("segmentLength", segmentLength);
    v("laneProperties", laneProperties);
  }
};

// Speed and permitted vehicle types of one lane of a traffic road.
struct TrafficLaneLevelData {
  struct PermittedTrafficVehicleType : foundation::utilities::IWeightedItem {
    TrafficVehicleType vehicleType{-27415};
    float chanceOfSpawning = 100.0f;

    [[nodiscard]] float Percentage() const override { return chanceOfSpawning; }
    template <class V>
    void VisitFields(V& v) {
      v("vehicleType", vehicleType);
      v("chanceOfSpawning", chanceOfSpawning);
    }
  };

  int laneIndex = 0;
  int laneSpeed = 60;  // km/h
  std::vector<PermittedTrafficVehicleType> permittedTrafficVehicleTypes{PermittedTrafficVehicleType{}};

  [[nodiscard]] bool IsVehicleTypePermitted(const TrafficVehicleType& type) const;

  template <class V>
  void VisitFields(V& v) {
    v("laneIndex", laneIndex);
    v("laneSpeed", laneSpeed);
    v("permittedTrafficVehicleTypes", permittedTrafficVehicleTypes);
  }
};

// One traffic road of a level: its road asset, its lanes and its segments.
struct TrafficRoadLevelData {
  std::string _lastGeneratedHashForValidateLanes;  // authoring stamp
  RoadDataField trafficRoadDataField;
  std::vector<TrafficLaneLevelData> lanes;
  float xOffsetForEditor = 0.0f;  // authoring display offset
  std::vector<TrafficSegmentData> segments;

  [[nodiscard]] float GetTotalSegmentLength() const;

  template <class V>
  void VisitFields(V& v) {
    v("_lastGeneratedHashForValidateLanes", _lastGeneratedHashForValidateLanes);
    v("trafficRoadDataField", trafficRoadDataField);
    v("lanes", lanes);
    v("xOffsetForEditor", xOffsetForEditor);
    v("segments", segments);
  }
};

// The traffic layout of a level: one record per traffic road; a road's position is its index
// everywhere in the traffic system. Entries may be missing (null in content).
struct TrafficSystemLevelData {
  std::vector<std::optional<TrafficRoadLevelData>> trafficRoads;

  template <class V>
  void VisitFields(V& v) {
    v("trafficRoads", trafficRoads);
  }
};

}  // namespace traffic::roads

ENGINE_TYPE_NAME(traffic::roads::TrafficSystemLevelData, "Traffic.Roads.TrafficSystemLevelData");
ENGINE_TYPE_NAME(traffic::roads::TrafficRoadLevelData, "Traffic.Roads.TrafficRoadLevelData");
