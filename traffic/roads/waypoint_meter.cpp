/*
 * Converts between a waypoint count, which is the stored quantity, and metres, which are derived
 * at the configured spacing on demand.
 */
#include "traffic/roads/waypoint_meter.h"

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/text/format.h"
#include "traffic/roads/waypoint_config.h"

namespace traffic::roads {

float WaypointMeter::Meters() const {
  if (isMetersDirty) {
    cachedMeters = WaypointConfig::StepSize() * static_cast<float>(_waypointCount);
    isMetersDirty = false;
  }
  return cachedMeters;
}

void WaypointMeter::SetMeters(float meters) {
  // Rounding up keeps the distance from coming out short: 3 m at a spacing of 2 m gives 2
  // waypoints, which read back as 4 m.
  const double count = std::ceil(static_cast<double>(meters / WaypointConfig::StepSize()));
  // A count that no int holds would be undefined to convert: keep the old count.
  if (!std::isfinite(count) || count > std::numeric_limits<int>::max() || count < std::numeric_limits<int>::min()) {
    engine::Debug::LogError(
        engine::LogTag{"WaypointMeter"},
        "" + engine::text::ToInvariantString(meters) + " m is not a waypoint count; the distance is unchanged");
  } else {
    _waypointCount = static_cast<int>(count);
  }
  // Set on the refused path too, so the next read uses the current spacing.
  isMetersDirty = true;
}

WaypointMeter WaypointMeter::FromMeters(float meters) {
  WaypointMeter m;
  m.SetMeters(meters);
  return m;
}

}  // namespace traffic::roads
