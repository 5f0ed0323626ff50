/*
 * Turns a received float into the engine's time scale: NaN is refused with a logged error, and
 * other values are clamped, logged and then applied.
 */
#include "foundation/scriptable/time_scale_scriptable_event.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/text/format.h"

namespace foundation::scriptable {

void TimeScaleScriptableEvent::OnValueChanged(float value) {
  const float before = engine::Time::TimeScale();
  if (std::isnan(value)) {
    // Neither bound catches NaN, and a NaN time scale would stop every clock for good.
    engine::Debug::LogError("Timescale change to NaN ignored; keeping " + engine::text::ToInvariantString(before),
                            this);
    return;
  }
  // 25 becomes 10, 0 becomes 0.1 and 1.5 passes unchanged; the log line below reports the clamped
  // value, not the one received.
  if (value > 10.0f) value = 10.0f;
  else if (value < 0.1f) value = 0.1f;
  engine::Debug::LogError(
      engine::text::Format("Timescale changed from {0} to {1}", engine::text::ToInvariantString(before),
                           engine::text::ToInvariantString(value)),
      this);
  engine::Time::SetTimeScale(value);
}

}  // namespace foundation::scriptable
