#pragma once
#include "engine/core/type_name.h"

namespace traffic::roads {

// A distance counted in waypoints, with its length in metres at the configured spacing.
// Metres are cached: a later change of the spacing shows only after the next SetMeters.
class WaypointMeter {
 public:
  WaypointMeter() = default;
  explicit WaypointMeter(int waypointCount) : _waypointCount(waypointCount) {}

  [[nodiscard]] int WaypointCount() const { return _waypointCount; }
  // Spacing × count, computed on the first read after a change.
  [[nodiscard]] float Meters() const;
  // Count = metres / spacing rounded up (25 m at 2 m → 13 waypoints → 26 m).
  void SetMeters(float meters);
  [[nodiscard]] static WaypointMeter FromMeters(float meters);

  template <class V>
  void VisitFields(V& v) {
    v("_waypointCount", _waypointCount);
  }
  void OnAfterDeserialize() { isMetersDirty = true; }

 private:
  int _waypointCount = 1;
  mutable bool isMetersDirty = true;
  mutable float cachedMeters = 0.0f;
};

}  // namespace traffic::roads

ENGINE_TYPE_NAME(traffic::roads::WaypointMeter, "Traffic.Roads.WaypointMeter");
