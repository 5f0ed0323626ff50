#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/scenes/scene_loader.h"
#include "engine/core/event.h"
#include "services/ads/ad_dependencies.h"
#include "services/analytics/i_analytics_hub.h"
#include "services/analytics/i_attribution_service.h"
#include "services/contracts/event_sink.h"
#include "services/contracts/flag_source.h"
#include "services/featureflags/i_feature_flag_service.h"
#include "services/fps/fps_tracker.h"
#include "core/level/runtime/level_start_context.h"
#include "ui/screens/loading_progress.h"
#include "vehicle/contracts/vehicle_contracts.h"

namespace game::startup {

// The services' event sink over the analytics hub.
class AnalyticsEventSink final : public services::contracts::IEventSink {
 public:
  explicit AnalyticsEventSink(std::shared_ptr<services::analytics::IAnalyticsHub> hub) : _hub(std::move(hub)) {}
  void ReportEvent(const std::string& name, services::contracts::EventParameters parameters) override;
  void SetUserProperty(const std::string& name, const std::string& value) override {
    if (_hub) _hub->SetUserProperty(name, value);
  }

 private:
  std::shared_ptr<services::analytics::IAnalyticsHub> _hub;
};

// The services' flag source over the feature-flag service.
class FeatureFlagSource final : public services::contracts::IFlagSource {
 public:
  explicit FeatureFlagSource(std::shared_ptr<services::featureflags::IFeatureFlagService> flags)
      : _flags(std::move(flags)) {}
  [[nodiscard]] bool IsInitialized() const override { return _flags && _flags->IsInitialized(); }
  [[nodiscard]] std::optional<engine::serialization::Json> GetFeatureJson(std::string_view key) const override;

 private:
  std::shared_ptr<services::featureflags::IFeatureFlagService> _flags;
};

// Ad revenue to the attribution SDK.
class AttributionRevenueSink final : public services::ads::IAdRevenueSink {
 public:
  explicit AttributionRevenueSink(std::shared_ptr<services::analytics::IAttributionService> attribution)
      : _attribution(std::move(attribution)) {}
  void LogAdRevenue(const services::ads::AdRevenueRecord& record,
                    const std::vector<std::pair<std::string, std::string>>& extra) override;

 private:
  std::shared_ptr<services::analytics::IAttributionService> _attribution;
};

// The device's country code for the ad revenue reports; empty when the platform cannot say.
[[nodiscard]] std::string DeviceCountry();

// The player's place in the progression, from the level record.
class LevelRecordProgress final : public services::ads::ILevelProgressSource {
 public:
  [[nodiscard]] int CurrentSeriesIndex() const override;
  [[nodiscard]] int CurrentLevelIndex() const override;
};

// Blocks touches while an ad is up: the runtime interface's block screen.
class RuntimeScreenBlocker final : public services::ads::IScreenBlocker {
 public:
  void BlockScreen() override;
  void UnblockScreen() override;
};

// What the frame-rate tracker reads of the game: the scene loader and the main game state.
class GameFpsState final : public services::fps::IFpsGameState {
 public:
  GameFpsState();
  [[nodiscard]] bool IsSceneLoading() const override { return core::scenes::SceneLoader::IsLoading(); }
  [[nodiscard]] bool IsInStarterScene() const override {
    return core::scenes::SceneLoader::CurrentMainScene() == core::scenes::MainSceneType::Starter;
  }
  [[nodiscard]] std::string CurrentGameStateName() const override;
  [[nodiscard]] std::optional<services::contracts::QualityLevel> GraphicsQualityLevel() const override;
  engine::Event<bool>& MainSceneChanged() override { return _mainSceneChanged; }
  engine::Event<>& SubSceneLoaded() override { return _subSceneLoaded; }

 private:
  engine::Event<bool> _mainSceneChanged;
  engine::Event<> _subSceneLoaded;
  engine::Subscription _onMain;
  engine::Subscription _onSub;
};

// Where the loading screens install themselves: the main game state machine reports its
// loading steps to whichever screen is installed.
class LoadingProgressHost final : public ui::screens::ILoadingProgressHost {
 public:
  [[nodiscard]] ui::screens::IProgress<float>* LoadingProgress() const override { return _sink; }
  void SetLoadingProgress(ui::screens::IProgress<float>* sink) override { _sink = sink; }
  void Report(float progress) {
    if (_sink) _sink->Report(progress);
  }

 private:
  ui::screens::IProgress<float>* _sink = nullptr;
};

// The main game state, as far as the car behaviours tell states apart.
class GamePhaseSource final : public vehicle::contracts::IGamePhaseSource {
 public:
  [[nodiscard]] vehicle::contracts::GamePhase CurrentGamePhase() const override;
};

// The level being played, as the car behaviours read it: the level service of the scope.
class LevelVehicleContext final : public vehicle::contracts::ILevelVehicleContext {
 public:
  explicit LevelVehicleContext(std::shared_ptr<core::level::ILevelService> levels) : _levels(std::move(levels)) {}
  [[nodiscard]] bool AreVehiclesSpawned() const override { return _levels && _levels->AreVehiclesSpawned(); }
  [[nodiscard]] vehicle::contracts::LevelWeather Weather() const override;
  [[nodiscard]] const traffic::roads::RoadData* MainRoad() const override;
  [[nodiscard]] std::vector<const traffic::roads::RoadData*> TrafficRoads() const override;
  [[nodiscard]] const traffic::roads::TrafficSystemLevelData* TrafficSystemLevelData() const override;
  [[nodiscard]] bool IsClassicRaceWithOpponents() const override;
  [[nodiscard]] std::optional<engine::Color> OpponentBodyColor(std::string_view vehicleId) const override;

 private:
  std::shared_ptr<core::level::ILevelService> _levels;
};

}  // namespace game::startup
