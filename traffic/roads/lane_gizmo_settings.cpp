/*
 * Defines the variable's destructor here, so the header only declares it.
 */
#include "traffic/roads/lane_gizmo_settings.h"

namespace traffic::roads {
LaneGizmoSettingsVariable::~LaneGizmoSettingsVariable() = default;
}  // namespace traffic::roads
