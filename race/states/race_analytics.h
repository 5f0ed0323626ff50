#pragma once
#include <string>

#include "race/states/race_services.h"
#include "services/analytics/analytics_event_parameter.h"

namespace race::states {

// "tutorial" for the tutorial series, else "<level number>.<loop count>".
[[nodiscard]] std::string LevelNameForAnalytics(const RaceStateContext& ctx);
// The nine parameters of the pre-fail events, in their order.
[[nodiscard]] services::analytics::EventParameters PreFailParameters(const RaceStateContext& ctx);
// The parameters of "level_complete", in their order.
[[nodiscard]] services::analytics::EventParameters LevelCompleteParameters(const RaceStateContext& ctx);

}  // namespace race::states
