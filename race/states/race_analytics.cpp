/*
 * Builds the parameter lists for the race's analytics events from the shared race context.
 * RaceEndState asks for the level-complete list, and RacePreFailState uses the pre-fail list for
 * both of its events. Both lists read the mode's Result, so the mode must have settled it before
 * they are built. They share the small wrappers below and take the level name from
 * LevelNameForAnalytics, which keeps the common fields alike.
 */
#include "race/states/race_analytics.h"

#include <cmath>

#include "engine/text/format.h"

namespace race::states {

using services::analytics::AnalyticsEventParameter;
using services::analytics::EventParameters;

namespace {
AnalyticsEventParameter Text(std::string value) { return AnalyticsEventParameter::FromString(std::move(value)); }
// Drops the fraction toward zero, so 2.9 becomes 2 and -2.9 becomes -2. The value must fit a
// signed 32-bit integer.
AnalyticsEventParameter Int(float value) {
  return AnalyticsEventParameter::FromInt(static_cast<std::int32_t>(std::trunc(value)));
}
std::string Control(const RaceStateContext& ctx) { return ctx.services.records->ControllerTypeName(); }
std::string Car(const RaceStateContext& ctx) { return ctx.services.records->LastSelectedVehicleId(); }
}  // namespace

std::string LevelNameForAnalytics(const RaceStateContext& ctx) {
  // A negative tutorial index stands for no tutorial series; without the first test, a series
  // index of -1 would match it.
  if (ctx.level.tutorialSeriesIndex >= 0 && ctx.level.seriesIndex == ctx.level.tutorialSeriesIndex) return "tutorial";
  const int loops = ctx.services.records->LevelLoopCount();
  // The level index counts from zero, so index 4 with a loop count of 2 gives "5.2".
  return engine::text::Format("{0}.{1}", ctx.level.levelIndex + 1, loops);
}

EventParameters PreFailParameters(const RaceStateContext& ctx) {
  const modes::RaceModeBase& mode = *ctx.mode;
  return {
      {"race_id", Text(mode.RaceId)},
      {"level_type", Text(contracts::RaceTypeName(mode.RaceType))},
      {"level_name", Text(LevelNameForAnalytics(ctx))},
      {"control", Text(Control(ctx))},
      {"source", Text(ctx.level.startTypeName)},
      {"car", Text(Car(ctx))},
      {"overtakes", Int(mode.Result.OvertakeCount)},
      {"max_combo", Int(mode.Result.MaxCombo)},
      {"crash_number", AnalyticsEventParameter::FromInt(mode.Result.CrashCount)},
  };
}

EventParameters LevelCompleteParameters(const RaceStateContext& ctx) {
  const modes::RaceModeBase& mode = *ctx.mode;
  const auto& result = mode.Result;
  contracts::IRaceVehicle* player = ctx.Player();
  // A race without a player car, or a car without a stabilizer, reports "False".
  const bool stabilizer = player && player->HasStabilizer() && player->StabilizerEnabled();
  return {
      {"race_id", Text(mode.RaceId)},
      {"level_type", Text(contracts::RaceTypeName(mode.RaceType))},
      {"level_name", Text(LevelNameForAnalytics(ctx))},
      {"control", Text(Control(ctx))},
      {"score", Int(result.Score)},
      {"result", Text(contracts::RaceOutcomeName(result.Outcome))},
      {"car", Text(Car(ctx))},
      {"duration", Text(engine::text::Format("{0}", result.Duration))},
      {"initial_time_finished", AnalyticsEventParameter::FromInt(mode.PreFailUsed ? 1 : 0)},
      {"additional_time", Int(mode.PreFailUsed ? mode.Settings().durationAddedAfterPreFail : 0.0f)},
      {"rewards_total", Int(result.Reward.GetTotal())},
      {"reward_detail", Text(result.Reward.Detail)},
      {"fail_reason", Text(result.FailReason)},
      {"overtakes", Int(result.OvertakeCount)},
      {"max_combo", Int(result.MaxCombo)},
      {"crash_number", AnalyticsEventParameter::FromInt(result.CrashCount)},
      {"steering_stabilizer", Text(stabilizer ? "True" : "False")},
  };
}

}  // namespace race::states
