#include "traffic/roads/lane_gizmo_settings.h"

#include "engine/serialization/type_registry.h"

namespace traffic::roads {
LaneGizmoSettingsVariable::~LaneGizmoSettingsVariable() = default;
}  // namespace traffic::roads

ENGINE_REGISTER_TYPE(traffic::roads::LaneGizmoSettingsVariable);
