#pragma once
#include <vector>

#include "engine/core/math.h"
#include "engine/core/type_name.h"
#include "traffic/roads/lane_direction.h"

namespace core::level {

// A placed point of a level tied to a lane and waypoint of the level's main road.
struct MapTransformData {
  engine::Vector3 position{0};
  engine::Quaternion rotation{0, 0, 0, 0};  // zero until authored
  engine::Vector3 scale{0};
  int laneIndex = -1;
  int waypointIndex = -1;
  traffic::roads::LaneDirection direction{};

  virtual ~MapTransformData() = default;
  // True when the point names a lane and a waypoint.
  [[nodiscard]] virtual bool IsValid() const { return laneIndex >= 0 && waypointIndex >= 0; }

  template <class V>
  void VisitFields(V& v) {
    v("position", position);
    v("rotation", rotation);
    v("scale", scale);
    v("laneIndex", laneIndex);
    v("waypointIndex", waypointIndex);
    v("direction", direction);
  }
};

// Where a car starts (the player's, or an opponent's).
struct StartAreaTransformData : MapTransformData {};
// One checkpoint of a race.
struct CheckpointTransformData : MapTransformData {};
// The finish line; left at the origin when unset.
struct FinishLineTransformData : MapTransformData {};

// Start positions of a map (authoring only).
struct MapDataStartArea {
  std::vector<StartAreaTransformData> positions;
  template <class V>
  void VisitFields(V& v) {
    v("positions", positions);
  }
};

}  // namespace core::level

ENGINE_TYPE_NAME(core::level::MapTransformData, "Core.Level.MapTransformData");
ENGINE_TYPE_NAME(core::level::StartAreaTransformData, "Core.Level.StartAreaTransformData");
ENGINE_TYPE_NAME(core::level::CheckpointTransformData, "Core.Level.CheckpointTransformData");
ENGINE_TYPE_NAME(core::level::FinishLineTransformData, "Core.Level.FinishLineTransformData");
