/*
 * Puts the game's own objects behind the narrow interfaces that the services, the ads, the
 * frame-rate tracker and the car behaviours ask for. The adapters translate or forward at the
 * moment of the call and keep no copy of what they read, so an answer follows the current level,
 * record or game state. Where a hub, service or state machine may be absent, the answer is an
 * empty or neutral value instead of an error. GameFpsState also pushes: it turns the scene
 * loader's events into its own.
 */
#include "game/startup/service_adapters.h"

#include "core/records/level_local_data.h"
#include "core/records/local_settings_data.h"
#include "game/startup/core_service.h"
#include "engine/core/log.h"
#include "engine/sdk/attribution/attribution_sdk.h"
#include "foundation/injection/service_locator.h"
#include "foundation/localdata/storage.h"
#include "services/analytics/analytics_event_parameter.h"
#include "services/analytics/apps_flyer_analytics_provider.h"
#include "services/native/country_info.h"
#include "ui/runtime/runtime_ui.h"

namespace game::startup {

void AnalyticsEventSink::ReportEvent(const std::string& name, services::contracts::EventParameters parameters) {
  // Without a hub the event is dropped silently.
  if (!_hub) return;
  using P = services::analytics::AnalyticsEventParameter;
  using Kind = services::contracts::EventParameter::Kind;
  // The contract's tagged values are rebuilt one by one as the hub's own parameter type: a Long of
  // 5 goes through FromLong, never by way of a double or a text.
  services::analytics::EventParameters out;
  out.reserve(parameters.size());
  for (auto& [key, value] : parameters) {
    switch (value.kind) {
      case Kind::Long: out.emplace_back(key, P::FromLong(value.longValue)); break;
      case Kind::Double: out.emplace_back(key, P::FromDouble(value.doubleValue)); break;
      // Moving the text out is fine because the parameters are this call's own copy and are not
      // read again.
      case Kind::String: out.emplace_back(key, P::FromString(std::move(value.stringValue))); break;
    }
  }
  if (out.empty()) _hub->ReportEvent(name);
  else _hub->ReportEvent(name, std::move(out));
}

std::optional<engine::serialization::Json> FeatureFlagSource::GetFeatureJson(std::string_view key) const {
  if (!_flags) return std::nullopt;
  auto value = _flags->FindFeatureValue(std::string(key));
  // A missing key and a JSON null both come back as nullopt, so a caller holding a value need not
  // test it for null.
  if (!value || value->is_null()) return std::nullopt;
  return value;
}

void AttributionRevenueSink::LogAdRevenue(const services::ads::AdRevenueRecord& record,
                                          const std::vector<std::pair<std::string, std::string>>& extra) {
  // Only the AppsFlyer provider offers the SDK used below. With another attribution service, or
  // none, the cast gives null and the record is not reported.
  auto* provider = dynamic_cast<services::analytics::AppsFlyerAnalyticsProvider*>(_attribution.get());
  if (!provider) return;
  engine::sdk::attribution::AdRevenue revenue;
  revenue.monetizationNetwork = record.monetizationNetwork;
  revenue.mediationNetwork = record.mediationNetwork;
  revenue.currency = record.currency;
  revenue.revenue = record.revenue;
  revenue.additionalParameters = extra;
  provider->Sdk().LogAdRevenue(revenue);
}

std::string DeviceCountry() {
  try {
    return services::native::CountryInfo::GetCountry();
  } catch (const std::exception& e) {
    // A failed lookup costs a log line and an empty code; the exception does not reach the caller.
    engine::Debug::LogError(std::string("The device's country could not be read: ") + e.what());
    return {};
  }
}

void RuntimeScreenBlocker::BlockScreen() { ui::runtime::RuntimeUI::BlockScreen(); }
void RuntimeScreenBlocker::UnblockScreen() { ui::runtime::RuntimeUI::UnblockScreen(); }

int LevelRecordProgress::CurrentSeriesIndex() const {
  return foundation::localdata::Storage::GetData<core::records::LevelLocalData>().currentSeriesIndex;
}
int LevelRecordProgress::CurrentLevelIndex() const {
  return foundation::localdata::Storage::GetData<core::records::LevelLocalData>().currentLevelIndex;
}

// The handlers capture this, so the object must stay at its address. The two events are declared
// before the two subscriptions, hence built first and destroyed last, and no handler can meet a
// dead event.
GameFpsState::GameFpsState()
    : _onMain(core::scenes::SceneLoader::OnMainSceneLoaded().SubscribeScoped([this](core::scenes::MainSceneType t) {
        // The scene type is reduced to one bool: true when the new main scene is the starter.
        _mainSceneChanged.Invoke(t == core::scenes::MainSceneType::Starter);
      })),
      _onSub(core::scenes::SceneLoader::OnSubSceneLoaded().SubscribeScoped(
          [this](const core::scenes::SceneLoadRequest&) { _subSceneLoaded.Invoke(); })) {}

std::string GameFpsState::CurrentGameStateName() const {
  std::shared_ptr<ICoreService> core;
  // "None" covers both a core service not yet registered and one without a state machine.
  if (!foundation::injection::ServiceLocator::TryResolve(core) || !core->GameFSM()) return "None";
  return core->GameFSM()->CurrentStateId().EnumName();
}

std::optional<services::contracts::QualityLevel> GameFpsState::GraphicsQualityLevel() const {
  return core::records::LocalSettingsSource().GraphicsQualityLevel();
}

vehicle::contracts::GamePhase GamePhaseSource::CurrentGamePhase() const {
  std::shared_ptr<ICoreService> core;
  if (!foundation::injection::ServiceLocator::TryResolve(core) || !core->GameFSM())
    return vehicle::contracts::GamePhase::Other;
  const mainfsm::GameState state = core->GameFSM()->CurrentStateId();
  if (state == mainfsm::GameState::MainMenu) return vehicle::contracts::GamePhase::MainMenu;
  if (state == mainfsm::GameState::GamePlay) return vehicle::contracts::GamePhase::GamePlay;
  // Loading states such as LoadMainMenuScene end up here too.
  return vehicle::contracts::GamePhase::Other;
}

vehicle::contracts::LevelWeather LevelVehicleContext::Weather() const {
  vehicle::contracts::LevelWeather w;
  // With no level the weather stays as its type initialises it.
  if (const auto* data = _levels ? _levels->CurrentLevelData() : nullptr) {
    w.sunny = data->weatherConditions.sunny;
    w.rainy = data->weatherConditions.rainy;
    w.snowy = data->weatherConditions.snowy;
  }
  return w;
}

bool LevelVehicleContext::IsClassicRaceWithOpponents() const {
  const auto* data = _levels ? _levels->CurrentLevelData() : nullptr;
  return data && data->raceData.raceType == core::level::RaceType::ClassicRace &&
         !data->raceData.opponentSpawnPoints.empty();
}

std::optional<engine::Color> LevelVehicleContext::OpponentBodyColor(std::string_view vehicleId) const {
  // This check also proves that the level service and its data are there, which the loop relies
  // on.
  if (!IsClassicRaceWithOpponents()) return std::nullopt;
  for (const auto& opponent : _levels->CurrentLevelData()->raceData.opponentSpawnPoints)
    if (opponent.opponentVehicle.vehicleId == vehicleId && opponent.overrideVehicleColor)
      return opponent.opponentVehicleColor;
  return std::nullopt;
}

const traffic::roads::RoadData* LevelVehicleContext::MainRoad() const {
  auto context = _levels ? _levels->CurrentLevelStartContext() : nullptr;
  return context && context->mainRoadData.IsSuccess() ? context->mainRoadData.Result() : nullptr;
}

std::vector<const traffic::roads::RoadData*> LevelVehicleContext::TrafficRoads() const {
  std::vector<const traffic::roads::RoadData*> roads;
  auto context = _levels ? _levels->CurrentLevelStartContext() : nullptr;
  // A road that failed to load keeps its place as null: three roads with the second failed give
  // {a, null, c}. Indices therefore match the source list, and callers must test each pointer.
  if (context && context->trafficRoadData)
    for (const auto& r : *context->trafficRoadData) roads.push_back(r.IsSuccess() ? r.Result() : nullptr);
  return roads;
}

const traffic::roads::TrafficSystemLevelData* LevelVehicleContext::TrafficSystemLevelData() const {
  const auto* data = _levels ? _levels->CurrentLevelData() : nullptr;
  // Points into the level's data, so it must not be kept longer than that data lives.
  return data ? &data->trafficSystemLevelData : nullptr;
}

}  // namespace game::startup
