#pragma once
#include "engine/core/type_name.h"
#include "foundation/scriptable/variable.h"

namespace traffic::roads {

// Settings of the lane drawing aid of the road tools; nothing in the game reads them.
struct LaneGizmoSettings {
  template <class V>
  void VisitFields(V&) {}
  bool operator==(const LaneGizmoSettings&) const = default;
};

// A shared-variable asset holding the lane drawing settings.
class LaneGizmoSettingsVariable final : public foundation::scriptable::Variable<LaneGizmoSettings> {
 public:
  ~LaneGizmoSettingsVariable() override;
};

}  // namespace traffic::roads

ENGINE_TYPE_NAME(traffic::roads::LaneGizmoSettingsVariable, "Traffic.Roads.LaneGizmoSettingsVariable");
