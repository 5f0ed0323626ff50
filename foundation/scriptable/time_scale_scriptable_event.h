#pragma once
#include "engine/core/type_name.h"
#include "foundation/scriptable/scriptable_event_listener_base.h"

namespace foundation::scriptable {

// Applies a shared float as the engine's time scale, kept within 0.1 to 10.
class TimeScaleScriptableEvent final : public ScriptableEventListenerBase<float> {
 public:
  TimeScaleScriptableEvent() = default;
  TimeScaleScriptableEvent(const TimeScaleScriptableEvent& other) = default;
  ENGINE_CLONEABLE(TimeScaleScriptableEvent)

 protected:
  void OnValueChanged(float value) override;
};

}  // namespace foundation::scriptable

ENGINE_TYPE_NAME(foundation::scriptable::TimeScaleScriptableEvent, "Foundation.Scriptable.TimeScaleScriptableEvent");
