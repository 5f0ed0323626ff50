/*
 * Joins the race state machine to one level: services taken from the level's scope are wrapped in
 * the interfaces the race rules call and handed over when the machine is constructed.
 * LevelRaceParts owns those wrappers and must exist before the machine's base class, which
 * receives plain pointers to them. StartRace then supplies the level context that the scene hooks,
 * the traffic set-up and the level loader read. In the other direction the HUD, result host, pause
 * settings and tutorial pause let screens and tutorial steps reach the machine or its parts.
 * Dispose withdraws the HUD and lets go of cars and traffic.
 */
#include "race/level/level_race.h"

#include <cmath>
#include <exception>
#include <optional>

#include "core/level/level_data.h"
#include "core/level/level_property_overriders.h"
#include "core/level/race_series_data.h"
#include "core/level/runtime/level_creation_service.h"
#include "core/level/runtime/level_flow.h"
#include "core/records/user_data.h"
#include "core/vehicles/vehicle_data_container.h"
#include "core/economy/prototype_game_economy_data.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "foundation/loader/asset_load_params.h"
#include "foundation/localdata/storage.h"
#include "race/contracts/race_events.h"
#include "race/level/level_race_car.h"
#include "race/wiring/audio_for_race.h"
#include "race/wiring/content_race_prop_spawner.h"
#include "race/wiring/navigator_race_screens.h"
#include "race/wiring/player_path_for_traffic.h"
#include "race/wiring/race_event_bridge.h"
#include "race/wiring/race_level_adapters.h"
#include "race/contracts/race_tutorial_pause.h"
#include "race/wiring/traffic_for_race.h"
#include "race/wiring/vehicle_adapters.h"
#include "services/ads/ad_service.h"
#include "services/analytics/i_analytics_hub.h"
#include "services/analytics/i_attribution_service.h"
#include "services/audio/haptic_feedback_service.h"
#include "services/audio/i_audio_service.h"
#include "services/quality/device_quality_resolver.h"
#include "race/contracts/race_pause_settings.h"
#include "vehicle/spawners/vehicle_service.h"
#include "traffic/spawner/traffic_spawner.h"
#include "ui/hud/race_hud.h"
#include "ui/popups/race_popups.h"
#include "vehicle/behaviours/gameplay_dynamics_settings.h"
#include "vehicle/behaviours/vehicle_gameplay_dynamics.h"
#include "vehicle/behaviours/vehicle_behaviour_controller.h"
#include "vehicle/behaviours/vehicle_path_behaviour.h"
#include "vehicle/cameras/game_camera_service.h"
#include "vehicle/spawners/vehicle_spawner.h"

namespace race::level {

using contracts::IRaceVehicle;

namespace {

// Searches the catalogue in order and skips empty entries, so the first match wins if an id occurs
// twice. Null means no catalogue or no such car. The pointer is borrowed from the catalogue entry
// and must not be deleted.
const core::vehicles::VehicleConfig* FindConfig(const std::string& vehicleId) {
  if (auto* catalogue = core::vehicles::VehicleDataContainer::Instance())
    for (const auto& c : catalogue->DataList())
      if (c && c->vehicleId == vehicleId) return c.get();
  return nullptr;
}

// The race's list of cars; it owns the race's view of each car it spawned and keeps the level
// scope's vehicle service on the same player car.
class LevelRaceVehicles final : public contracts::IRaceVehicleService {
 public:
  explicit LevelRaceVehicles(std::shared_ptr<vehicle::contracts::IVehicleService> scope) : _scope(std::move(scope)) {}
  const std::vector<IRaceVehicle*>& GetAllVehicles() const override { return _all; }
  IRaceVehicle* ActiveLocalVehicle() const override { return _active; }
  // The race's own pointer changes first and is then mirrored to the scope's service as a
  // controller. Null, or a vehicle that is not a RaceCar, clears the active vehicle there, so the
  // scope never keeps the previous car.
  void SetActiveLocalVehicle(IRaceVehicle* vehicle) override {
    _active = vehicle;
    if (!_scope) return;
    auto* car = dynamic_cast<RaceCar*>(vehicle);
    _scope->SetActiveLocalVehicle(car ? car->Controller() : nullptr);
  }
  // Empties the list and the active car but destroys nothing, so RaceCar pointers held elsewhere
  // stay valid.
  void Clear() override {
    _all.clear();
    SetActiveLocalVehicle(nullptr);
  }
  // Other code keeps the raw pointer returned here. It survives later growth of the vector because
  // each car sits in its own heap object. Adding a car does not make it the active one.
  RaceCar* Add(std::unique_ptr<RaceCar> car) {
    _owned.push_back(std::move(car));
    _all.push_back(_owned.back().get());
    return _owned.back().get();
  }
  [[nodiscard]] RaceCar* ActiveCar() const { return dynamic_cast<RaceCar*>(_active); }
  // Asks _owned, not _all, so it stays true after Clear: it tells whether a car was ever spawned,
  // not whether one is still listed.
  [[nodiscard]] bool SpawnedAny() const { return !_owned.empty(); }

 private:
  std::shared_ptr<vehicle::contracts::IVehicleService> _scope;
  std::vector<std::unique_ptr<RaceCar>> _owned;  // kept after Clear: trackers may still read them
  std::vector<IRaceVehicle*> _all;
  IRaceVehicle* _active = nullptr;
};

// The level scope's spawner, spawning the race's cars by catalogue id.
class LevelRaceSpawner final : public contracts::IRaceVehicleSpawner {
 public:
  LevelRaceSpawner(std::shared_ptr<vehicle::spawners::IVehicleSpawner> spawner, LevelRaceVehicles& vehicles)
      : _spawner(std::move(spawner)), _vehicles(vehicles) {}
  // Finds the car's catalogue entry, lets the scope's spawner build it, then wraps the controller
  // in a RaceCar that the vehicle list owns. Each failure throws, so a completed task always
  // carries a car. vehicleId is a reference that the last error still reads after the await, so
  // the caller must keep the string alive until the task ends.
  engine::Task<IRaceVehicle*> SpawnOnLane(const std::string& vehicleId, const engine::Quaternion& rotation,
                                          const traffic::roads::RoadData* road, int lane, int waypoint) override {
    const core::vehicles::VehicleConfig* config = FindConfig(vehicleId);
    if (!config) throw engine::InvalidOperationError("LevelRace:: no car '" + vehicleId + "' in the catalogue");
    if (!_spawner) throw engine::InvalidOperationError("LevelRace:: the level scope has no vehicle spawner");
    engine::Task<engine::vehiclekit::VehicleController*> spawn =
        _spawner->SpawnOnLane(config, nullptr, rotation, road, lane, waypoint);
    engine::vehiclekit::VehicleController* car = co_await spawn;
    if (!car) throw engine::InvalidOperationError("LevelRace:: the car '" + vehicleId + "' was not spawned");
    co_return _vehicles.Add(std::make_unique<RaceCar>(*car, road));
  }
  // Does nothing for a vehicle that is not a RaceCar, such as a test fake, or when the scope has
  // no spawner.
  void PlaceVehicle(IRaceVehicle& vehicle, const engine::Vector3& position) override {
    if (auto* car = dynamic_cast<RaceCar*>(&vehicle); car && _spawner)
      _spawner->PlaceVehicle(car->Controller(), position);
  }
  // Releases the cars in the scope's spawner only. The RaceCar wrappers and the active vehicle
  // stay as they are until LevelRaceVehicles::Clear is called.
  void ReleaseAllVehicles() override {
    if (_spawner) _spawner->ReleaseAllVehicles();
  }

 private:
  std::shared_ptr<vehicle::spawners::IVehicleSpawner> _spawner;
  LevelRaceVehicles& _vehicles;
};

// The level's ready flags, roads and overriders for the race's load and unload.
class LevelSceneHooks final : public contracts::IRaceSceneHooks {
 public:
  explicit LevelSceneHooks(std::shared_ptr<core::level::ILevelService> levels) : _levels(std::move(levels)) {}
  void ApplyWeather(const contracts::RaceLevelData&) override {}  // no weather kit in this renderer
  void SetRainLens(bool) override {}                              // no "RainLens" feature either
  // Has no effect until StartRace has set the context.
  void ApplyLevelOverriders() override {
    if (context) core::level::OverridableBehaviourRegistry::ApplyLevelOverriders(context->levelData);
  }
  // Empty, so the pause settings' call of the same name, which is forwarded here, changes nothing
  // either.
  void ReapplyControllerType() override {}
  void SetLevelReady(bool vehiclesSpawned, bool levelReady) override {
    if (!_levels) return;
    _levels->SetAreVehiclesSpawned(vehiclesSpawned);
    _levels->SetIsLevelReady(levelReady);
  }
  void ReleaseLevelAssets() override {
    if (context) context->ReleaseAssets();
  }
  engine::Task<> LoadRoadDataAsync(contracts::RaceLevelContext& level) override {
    if (!context) throw engine::InvalidOperationError("LevelRace:: the race has no level to load");
    // The local shared pointer keeps this level's context alive across the awaits, even if the
    // member is replaced or dropped meanwhile.
    std::shared_ptr<core::level::LevelStartContext> held = context;
    engine::Task<> roads = held->LoadRoadDataAsync();
    co_await roads;
    // Writes the road into the race's own context. A missing main road stops the load with an
    // exception here, so code after a successful load can count on the pointer.
    level.mainRoadData = held->mainRoadData.Result();
    if (!level.mainRoadData)
      throw engine::InvalidOperationError("LevelRace:: the main road of " + level.levelData.levelName +
                                          " did not load");
    // A won last level moves the saved progress into the loop series, which is saved by name.
    if (level.isProgressionLevel && level.levelIndex + 1 >= level.seriesLevelCount) {
      // Loaded only when this is the series' last level: with 10 levels, index 9 gives 9 + 1 >= 10
      // and loads the name, while index 8 leaves it untouched.
      engine::Task<std::string> name = LoopSeriesName(level.loopSeriesIndex);
      level.loopSeriesName = co_await name;
    }
  }

  // Null until StartRace sets it. The overriders and the asset release then skip their work,
  // whereas loading the roads throws.
  std::shared_ptr<core::level::LevelStartContext> context;

 private:
  // A missing container, an index outside the list or an empty load result ends in an empty name
  // instead of an exception, so the level can still start without it.
  engine::Task<std::string> LoopSeriesName(int index) {
    auto* container = core::level::RaceSeriesDataContainer::Instance();
    if (!container || index < 0 || static_cast<std::size_t>(index) >= container->DataList().size())
      co_return std::string();
    auto params = std::make_shared<foundation::loader::AssetLoadParams>();
    params->methodType = foundation::loader::AssetReleaseMethodType::ByReferenceCount;
    auto load = container->DataList()[static_cast<std::size_t>(index)].LoadAssetAsync(params);
    auto response = co_await load;
    if (!response.Result()) {
      engine::Debug::LogError("LevelRace:: the loop series did not load; its name is not known");
      co_return std::string();
    }
    co_return response.Result()->seriesName;
  }

  std::shared_ptr<core::level::ILevelService> _levels;
};

// The main game flow, as the race asks it to load levels.
class MainMachineLevelLoader final : public contracts::IRaceLevelLoader {
 public:
  MainMachineLevelLoader(std::shared_ptr<core::level::ILevelFlow> flow,
                         const std::shared_ptr<core::level::LevelStartContext>& own)
      : _flow(std::move(flow)), _own(own) {}
  // The race whose own level this answers with; set once the race exists.
  void SetRace(const states::RaceStateManager* race) { _race = race; }
  // Loads the flow's current level again, and does nothing when there is no flow or no level.
  // restartType is cast to LevelStartType unchecked, so the caller must pass the number of a real
  // start type. The flow's bool result is not passed on.
  engine::Task<> ReloadLevel(int restartType) override {
    std::shared_ptr<core::level::LevelStartContext> current = _flow ? _flow->CurrentLevelContext() : nullptr;
    if (!current) co_return;
    engine::Task<bool> load = _flow->LoadLevel(current, static_cast<core::level::LevelStartType>(restartType));
    co_await load;
  }
  engine::Task<> LoadNextLevel() override {
    if (!_flow) co_return;
    engine::Task<bool> load = _flow->LoadNextLevel();
    co_await load;
  }
  // Gives null without a flow or a current level, the race's own context while the flow is still
  // on this race's level, and otherwise a new conversion of the flow's level.
  const contracts::RaceLevelContext* CurrentLevelContext() const override {
    std::shared_ptr<core::level::LevelStartContext> current = _flow ? _flow->CurrentLevelContext() : nullptr;
    if (!current) return nullptr;
    // Compares the pointers, not the contents: the same level started again has another context
    // object and does not match. The race's own context is preferred because a conversion leaves
    // loopSeriesName unset.
    if (_race && current == _own) return &_race->LevelContext();
    _other = ToRaceLevelContext(*current);
    return &_other;
  }

 private:
  std::shared_ptr<core::level::ILevelFlow> _flow;
  const states::RaceStateManager* _race = nullptr;
  // A reference to LevelRaceParts::context, not a copy: the loader is made while that pointer is
  // still null, and StartRace assigns it later. The parts must therefore outlive the loader.
  const std::shared_ptr<core::level::LevelStartContext>& _own;
  // Holds the last conversion so that a pointer to it can be returned. The next conversion
  // overwrites it, so callers should not keep that pointer. It is mutable because the lookup is
  // const.
  mutable contracts::RaceLevelContext _other;
};

}  // namespace

// What the race screens read of this race: its timer and the player's tracker.
class LevelRaceHud final : public ui::hud::IRaceHud {
 public:
  LevelRaceHud(states::RaceStateManager& race, const LevelRaceVehicles& vehicles) : _race(race), _vehicles(vehicles) {}
  [[nodiscard]] float RemainingTime() const override {
    const modes::RaceModeBase* mode = _race.CurrentRace();
    return mode ? mode->Timer.GetRemainingTime() : 0.0f;
  }
  [[nodiscard]] bool HasPlayerVehicle() const override { return _vehicles.ActiveLocalVehicle() != nullptr; }
  // An empty optional means that the player has no tracker yet, which a plain 0 could not tell
  // apart from a car at the start.
  [[nodiscard]] std::optional<float> PlayerProgressPercent() const override {
    const tracking::RaceVehicleTracker* tracker = PlayerTracker();
    if (!tracker) return std::nullopt;
    return tracker->TrackData().RacePositionPercentage;
  }
  [[nodiscard]] int PlayerPosition() const override { return Data().PositionOrder; }
  // Counts the mode's trackers, not the spawned cars, and gives 0 before there is a mode or a
  // tracker list.
  [[nodiscard]] int RacerCount() const override {
    const modes::RaceModeBase* mode = _race.CurrentRace();
    return mode && mode->Trackers() ? static_cast<int>(mode->Trackers()->Count()) : 0;
  }
  [[nodiscard]] float DistanceLeftToFinish() const override { return Data().DistanceLeftToFinish; }
  [[nodiscard]] int PassedCheckpointCount() const override { return Data().PassedCheckpointCount; }
  [[nodiscard]] float TotalScoreGained() const override { return Data().TotalScoreGained; }
  // Drops the sign, so a tracked speed of -12 is shown as 12.
  [[nodiscard]] float PlayerSpeedKmh() const override { return std::abs(Data().CurrentSpeed); }
  // Read straight from the car's transmission, as opposed to the tracker values above; 0 when
  // there is no active RaceCar or it has no controller.
  [[nodiscard]] int PlayerGear() const override {
    const auto* car = dynamic_cast<const RaceCar*>(_vehicles.ActiveLocalVehicle());
    const engine::vehiclekit::VehicleController* controller = car ? car->Controller() : nullptr;
    return controller ? controller->Transmission().Gear() : 0;
  }
  void PauseRace() override { _race.PauseRace(); }

 private:
  // Looked up on each call and not stored, so a change of race mode or active car shows in the
  // next read. Null while there is no mode or no tracker list.
  [[nodiscard]] const tracking::RaceVehicleTracker* PlayerTracker() const {
    const modes::RaceModeBase* mode = _race.CurrentRace();
    if (!mode || !mode->Trackers()) return nullptr;
    return mode->Trackers()->Find(_vehicles.ActiveLocalVehicle());
  }
  // Falls back to one shared record of default values, so the getters above need no null check
  // before the race has trackers.
  [[nodiscard]] const contracts::VehicleTrackData& Data() const {
    static const contracts::VehicleTrackData none;
    const tracking::RaceVehicleTracker* tracker = PlayerTracker();
    return tracker ? tracker->TrackData() : none;
  }
  states::RaceStateManager& _race;
  const LevelRaceVehicles& _vehicles;
};

// What the level scope hands the race, made from the scope's services before the race exists.
struct LevelRaceParts {
  // Uses TryResolve throughout, so a scope may lack some of these services. The matching adapter
  // is then not made, or the wrapper holding the pointer checks it before use.
  explicit LevelRaceParts(engine::di::IObjectResolver& r)
      : scopeVehicles(r.TryResolve<vehicle::contracts::IVehicleService>()),
        spawnerService(r.TryResolve<vehicle::spawners::IVehicleSpawner>()),
        cameraService(r.TryResolve<vehicle::cameras::IGameCameraService>()),
        levelService(r.TryResolve<core::level::ILevelService>()),
        flow(r.TryResolve<core::level::ILevelFlow>()),
        audioService(r.TryResolve<services::audio::IAudioService>()),
        ads(r.TryResolve<services::ads::IAdService>()),
        haptics(r.TryResolve<services::audio::IHapticFeedbackService>()),
        analytics(r.TryResolve<services::analytics::IAnalyticsHub>()),
        attribution(r.TryResolve<services::analytics::IAttributionService>()),
        vehicles(scopeVehicles),
        spawner(spawnerService, vehicles),
        scene(levelService),
        props(nullptr),
        screens(nullptr) {
    screens.skipScreensWithoutProvider = true;
    if (cameraService) cameras = std::make_unique<wiring::CameraServiceForRace>(*cameraService);
    if (audioService) audio = std::make_unique<wiring::AudioForRace>(*audioService);
    // The option is read once, here, so it has to be set before the level's race is created.
    // Without traffic the service pointer stays null. The callback captures this object, which
    // therefore must not move.
    if (LevelRaceStateManager::Options().withTraffic)
      traffic = std::make_unique<wiring::TrafficForRace>(
          [this](const contracts::RaceLevelContext&) { return MakeTrafficContext(); });

    // The table holds plain pointers into this object, so the parts must outlive the machine that
    // uses them. Cameras, audio, traffic, ads, analytics and attribution may be null. The level
    // loader is missing here and is added by WithLoader.
    services.vehicles = &vehicles;
    services.spawner = &spawner;
    services.traffic = traffic.get();
    services.screens = &screens;
    services.cameras = cameras.get();
    services.audio = audio.get();
    services.records = &records;
    services.props = &props;
    services.scene = &scene;
    services.ads = ads.get();
    services.analytics = analytics.get();
    services.attribution = attribution.get();
    if (auto* economy = core::economy::PrototypeGameEconomyData::Instance())
      services.economy = wiring::ToRaceEconomy(*economy);
  }

  // What the traffic spawner needs of this level, asked once the player's car stands.
  traffic::spawner::TrafficSpawnerContext MakeTrafficContext() {
    // Before StartRace there is no level, and the returned context keeps its default values.
    traffic::spawner::TrafficSpawnerContext c;
    if (!context) return c;
    const traffic::roads::RoadData* road = context->mainRoadData.Result();
    c.mainRoadLoaded = road != nullptr;
    if (context->trafficRoadData)
      for (const auto& roadData : *context->trafficRoadData) c.trafficRoads.push_back(roadData.Result());
    core::level::LevelData* levelData = context->levelData;
    if (levelData) {
      c.levelTrafficData = &levelData->trafficSystemLevelData;
      const int lane = levelData->mainPlayerStartPosition.laneIndex;
      // The lane index comes from level data, so it is checked against the loaded road: with 4
      // lanes, 0 to 3 are accepted, and 4 or -1 leaves the start direction at its default.
      if (road && lane >= 0 && lane < road->lanes.size()) c.playerStartDirection = road->lanes[lane].direction;
      if (levelData->map) c.mapTrafficData = &levelData->map->trafficSystemGameMapData;
    }
    c.levelScopeObject = context->levelScope ? context->levelScope->GetGameObject() : nullptr;
    vehicle::behaviours::VehiclePathBehaviour* path = nullptr;
    // The path behaviour is found through the active car, which is why the player's car has to be
    // spawned and set active first. If a link in this chain is missing, path stays null and the
    // adapter below is still made with it.
    if (RaceCar* car = vehicles.ActiveCar(); car && car->Controller())
      if (auto* behaviours =
              car->Controller()->GetGameObject()->GetComponent<vehicle::behaviours::VehicleBehaviourController>())
        path = behaviours->GetBehaviour<vehicle::behaviours::VehiclePathBehaviour>(true);
    // Owned here while the context carries only a plain pointer. A second call replaces the
    // adapter, which makes the pointer in an earlier context invalid.
    playerPath = std::make_unique<wiring::PlayerPathForTraffic>(path, c.trafficRoads);
    c.playerPath = playerPath.get();
    return c;
  }

  // Members are constructed in declaration order, whatever the initialiser list says, and
  // destroyed in reverse. The service handles must stay above vehicles, spawner and scene, which
  // are built from them, and so also outlast the adapters made on top of them.
  std::shared_ptr<vehicle::contracts::IVehicleService> scopeVehicles;
  std::shared_ptr<vehicle::spawners::IVehicleSpawner> spawnerService;
  std::shared_ptr<vehicle::cameras::IGameCameraService> cameraService;
  std::shared_ptr<core::level::ILevelService> levelService;
  std::shared_ptr<core::level::ILevelFlow> flow;
  std::shared_ptr<services::audio::IAudioService> audioService;
  std::shared_ptr<services::ads::IAdService> ads;
  std::shared_ptr<services::audio::IHapticFeedbackService> haptics;
  std::shared_ptr<services::analytics::IAnalyticsHub> analytics;
  std::shared_ptr<services::analytics::IAttributionService> attribution;

  // Null until StartRace. The level loader refers to this very member, so assigning it also
  // changes what the loader regards as the race's own level.
  std::shared_ptr<core::level::LevelStartContext> context;
  LevelRaceVehicles vehicles;
  LevelRaceSpawner spawner;
  LevelSceneHooks scene;
  wiring::ContentRacePropSpawner props;
  wiring::NavigatorRaceScreens screens;
  wiring::SavedRecordsForRace records;
  std::unique_ptr<wiring::CameraServiceForRace> cameras;
  std::unique_ptr<wiring::AudioForRace> audio;
  std::unique_ptr<wiring::TrafficForRace> traffic;
  std::unique_ptr<wiring::PlayerPathForTraffic> playerPath;
  std::unique_ptr<MainMachineLevelLoader> loader;
  std::unique_ptr<wiring::RaceEventBridge> cameraEvents = std::make_unique<wiring::RaceEventBridge>();
  std::unique_ptr<LevelRaceHud> hud;
  // The car's high-speed streaks, passed on to the popups.
  engine::Subscription comboIndexRelay =
      vehicle::behaviours::VehicleGameplayDynamics::OnComboIndexChanged.SubscribeScoped(
          [](int index, float bonus) { ui::popups::PopupEvents::OnComboIndexChanged.Invoke(index, bonus); });
  engine::Subscription comboTimeRelay =
      vehicle::behaviours::VehicleGameplayDynamics::OnComboDurationUpdated.SubscribeScoped([](float remaining) {
        // Turns the remaining time into a share of the combo window: 1.5 left of a window of 3
        // gives 0.5. A window of 0 gives 0 and avoids the division. The setting is read at each
        // event, so a changed value counts at once.
        const float window = vehicle::behaviours::GameplayDynamicsSettings::Values().chainOvertakeResetDuration;
        ui::popups::PopupEvents::OnComboTimeLeft.Invoke(window > 0.0f ? remaining / window : 0.0f);
      });
  engine::Subscription comboEndRelay = vehicle::behaviours::VehicleGameplayDynamics::OnComboEnded.SubscribeScoped(
      [](bool crash) { ui::popups::PopupEvents::OnComboEnded.Invoke(crash); });
  engine::Subscription highSpeedRelay =
      vehicle::behaviours::VehicleGameplayDynamics::OnHighSpeedStatusChanged.SubscribeScoped(
          [](bool active, float seconds) {
            ui::popups::PopupEvents::OnHighSpeedStatusChanged.Invoke(active, seconds);
          });
  // Dispose may be called directly and again by the destructor; this flag makes the second call
  // return at once.
  bool disposed = false;
  states::RaceServices services;
};

namespace {
std::unique_ptr<LevelRaceParts> MakeParts(engine::di::IObjectResolver& resolver) {
  return std::make_unique<LevelRaceParts>(resolver);
}
// Runs while the machine's base class is being initialised. It makes the loader, which needs the
// address of parts.context, and returns a copy of the service table with the loader filled in; the
// table inside parts keeps its own loader field unchanged.
states::RaceServices WithLoader(LevelRaceParts& parts) {
  parts.loader = std::make_unique<MainMachineLevelLoader>(parts.flow, parts.context);
  states::RaceServices services = parts.services;
  services.levelLoader = parts.loader.get();
  return services;
}
}  // namespace

// The holder has to be the first base class, because WithLoader reads _parts to initialise the
// second. The order of the bases in the class declaration decides this, not the order written
// here.
LevelRaceStateManager::LevelRaceStateManager(engine::di::IObjectResolver& resolver)
    : LevelRacePartsHolder{MakeParts(resolver)}, states::RaceStateManager(WithLoader(*_parts)) {
  // The loader was made before the machine existed, so it learns of it only now. Until then it
  // would answer with a conversion even for the race's own level.
  _parts->loader->SetRace(this);
  // Gives the screens a result only after the outcome has been evaluated; while it is None, or
  // without a race mode, they get null.
  _parts->screens.finishedResult = [this]() -> const contracts::RaceResultData* {
    const auto* mode = CurrentRace();
    return mode && mode->Result.Outcome != contracts::RaceOutcome::None ? &mode->Result : nullptr;
  };
  _parts->hud = std::make_unique<LevelRaceHud>(*this, _parts->vehicles);
  // One current HUD is shared by the race screens, so a newly created race takes the place of the
  // one before it.
  ui::hud::IRaceHud::SetCurrent(_parts->hud.get());
  // Raised last, so listeners receive a machine with its loader and HUD in place. No level is set
  // at this point: LevelStart is still null.
  OnCreated().Invoke(*this);
}

// Dispose asks the machine for its state and uses _parts, so it has to run here, before the base
// classes are destroyed.
LevelRaceStateManager::~LevelRaceStateManager() { Dispose(); }

// Refuses a missing context or level data before it changes anything, passes the context to the
// parts, then runs the base machine's start with a converted copy.
engine::Task<> LevelRaceStateManager::StartRace(std::shared_ptr<core::level::LevelStartContext> context) {
  if (!context || !context->levelData) throw engine::ArgumentError("LevelRace:: StartRace needs a level");
  LevelRaceParts& parts = *_parts;
  parts.context = context;
  // Has to come before the base StartRace: the scene hook throws when it is asked to load roads
  // without a context.
  parts.scene.context = context;
  parts.screens.SetLevel(context->levelData);
  // Without a level scope the props get no parent and the level screens are not ensured, but the
  // race still starts.
  if (engine::di::LifetimeScope* scope = context->levelScope.Get()) {
    parts.props.SetParent(scope->GetTransform());
    wiring::NavigatorRaceScreens::EnsureLevelScreens(scope->GetTransform());
  }
  engine::Task<> race = states::RaceStateManager::StartRace(ToRaceLevelContext(*context));
  try {
    co_await race;
  } catch (...) {
    // Records the failure for HasLoadFailed and rethrows, so whoever awaits the start still gets
    // the original error.
    _loadFailed = true;
    throw;
  }
}

std::string LevelRaceStateManager::CurrentRaceId() const {
  return CurrentRace() ? CurrentRace()->RaceId : std::string();
}

void LevelRaceStateManager::Dispose() {
  LevelRaceParts& parts = *_parts;
  if (parts.disposed) return;
  parts.disposed = true;
  // Cleared only if it is still this race's HUD. When the next race has already put up its own,
  // that one must stay.
  if (ui::hud::IRaceHud::Current() == parts.hud.get()) ui::hud::IRaceHud::SetCurrent(nullptr);
  // A race left before its unload (the level scope ended under it) takes its cars and traffic
  // with it; after an unload both are gone already.
  if (!IsInState(contracts::RaceStateType::UnloadState) && parts.vehicles.SpawnedAny()) {
    // Released before Clear, which then also resets the scope's active vehicle, so the scope does
    // not go on pointing at a released car.
    parts.spawner.ReleaseAllVehicles();
    parts.vehicles.Clear();
  }
  // Unlike the cars, this does not depend on the machine's state.
  if (parts.traffic) parts.traffic->Destroy();
  parts.cameraEvents.reset();
}

RaceCar* LevelRaceStateManager::PlayerCar() const { return _parts->vehicles.ActiveCar(); }

// Null when the race was created with traffic switched off.
traffic::spawner::TrafficSpawner* LevelRaceStateManager::TrafficSpawner() const {
  return _parts->traffic ? _parts->traffic->Spawner() : nullptr;
}

bool LevelRaceStateManager::HasLoadFailed() const { return _loadFailed; }

const std::shared_ptr<core::level::LevelStartContext>& LevelRaceStateManager::LevelStart() const {
  return _parts->context;
}

// Kept with the current world, so the options belong to that world and not to the whole program.
// Callers get a reference and change the values in place.
LevelRaceOptions& LevelRaceStateManager::Options() { return engine::World::Current().GetExtension<LevelRaceOptions>(); }

namespace {
// Stored as a world extension so that listeners in one world do not hear of races created in
// another.
struct LevelRaceEvents {
  engine::Event<LevelRaceStateManager&> created;
};
}  // namespace

engine::Event<LevelRaceStateManager&>& LevelRaceStateManager::OnCreated() {
  return engine::World::Current().GetExtension<LevelRaceEvents>().created;
}

contracts::RaceLevelContext ToRaceLevelContext(const core::level::LevelStartContext& context) {
  contracts::RaceLevelContext rc;
  if (context.levelData) rc.levelData = wiring::ToRaceLevelData(*context.levelData);
  rc.playerVehicleId = context.ownedVehicleData.vehicleId;
  // The context's own car is used if the catalogue knows it, then the saved car, then the first
  // entry. With no usable catalogue the saved id remains, and SpawnOnLane throws on it later.
  if (rc.playerVehicleId.empty() || !FindConfig(rc.playerVehicleId)) {
    // A context made without a car drives the saved one, or the catalogue's first.
    rc.playerVehicleId = foundation::localdata::Storage::GetData<core::records::UserData>().lastSelectedVehicleId;
    auto* catalogue = core::vehicles::VehicleDataContainer::Instance();
    if (!FindConfig(rc.playerVehicleId) && catalogue && !catalogue->DataList().empty() && catalogue->DataList().front())
      rc.playerVehicleId = catalogue->DataList().front()->vehicleId;
  }
  rc.levelIndex = context.levelIndex;
  rc.seriesIndex = context.seriesIndex;
  rc.seriesName = context.raceSeriesData ? context.raceSeriesData->seriesName : std::string();
  // A level without a series counts as a series of one, so index 0 is already its last level (0 +
  // 1 >= 1).
  rc.seriesLevelCount = context.raceSeriesData ? static_cast<int>(context.raceSeriesData->levels.size()) : 1;
  rc.loopSeriesIndex = core::level::LevelCreationService::LoopSeriesIndex();
  rc.tutorialSeriesIndex = core::level::LevelCreationService::TutorialSeriesIndex();
  if (auto* container = core::level::RaceSeriesDataContainer::Instance())
    rc.loopStartLevelIndex = container->loopStartLevelIndex;
  rc.isProgressionLevel = context.IsProgressionLevel();
  rc.startTypeName = core::level::StartTypeName(context.levelStartType);
  // When StartRace converts, the race's road hook has not run yet; LoadRoadDataAsync sets this
  // field again once the main road is there.
  rc.mainRoadData = context.mainRoadData.Result();
  return rc;
}

namespace {

// The race's screens' calls. Held by the level scope with the race; a call that changes the
// level is started and not awaited, so nothing here is touched once the scope is gone.
class LevelRaceResultHost final : public contracts::IRaceResultHost {
 public:
  LevelRaceResultHost(LevelRaceStateManager& race, LevelRaceParts& parts) : _race(&race), _parts(&parts) {}
  // Points into the current mode, so changes by a screen reach the race's own result. Unlike the
  // screens' finishedResult it does not wait for an outcome; null only means that there is no
  // mode.
  contracts::RaceResultData* CurrentResult() override {
    return _race->CurrentRace() ? &_race->CurrentRace()->Result : nullptr;
  }
  contracts::IRaceRecords& Records() override { return _parts->records; }
  void ReloadRace(int restartType) override { _race->ReloadRace(restartType).Forget(); }
  void LoadNextRace() override { _race->LoadNextRace().Forget(); }
  void ResumeRace() override { _race->ResumeRace(); }
  void LoadMainMenu() override {
    // From a pause or the end, so the race may unload.
    if (!_race->IsInState(contracts::RaceStateType::EndState) &&
        !_race->IsInState(contracts::RaceStateType::PauseState))
      _race->PauseRace();
    // Comes after the pause above, since the unload is meant to start from a paused or ended race.
    // Without a flow, only the error is logged and the level stays loaded.
    if (_parts->flow) _parts->flow->LoadMainMenu().Forget();
    else engine::Debug::LogError(engine::LogTag{"LevelRace"}, "no level flow to leave for the main menu");
  }
  engine::Task<> ShowInterstitialAsync(const std::string& placement) override {
    // The local copy keeps the ad service alive while the ad runs, even if the level scope and
    // this host go away; no member is read after the await.
    std::shared_ptr<services::ads::IAdService> ads = _parts->ads;
    if (!ads) co_return;
    co_await ads->ShowInterstitialAsync(placement);
  }
  engine::Task<bool> ShowRewardedAsync(const std::string& placement, const std::string& detail) override {
    std::shared_ptr<services::ads::IAdService> ads = _parts->ads;
    // Without an ad service the answer is false, the same as an ad not watched, so no reward is
    // due.
    if (!ads) co_return false;
    co_return co_await ads->ShowRewardedAsync(placement, detail);
  }
  void PlaySfx(const std::string& key) override {
    if (_parts->audio) _parts->audio->PlaySfx(key, 1.0f);
  }

 private:
  LevelRaceStateManager* _race;
  LevelRaceParts* _parts;
};

// The settings the pause screen changes, in the game's services.
class LevelRacePauseSettings final : public contracts::IRacePauseSettings {
 public:
  explicit LevelRacePauseSettings(LevelRaceParts& parts) : _parts(&parts) {}
  void SetMusicVolume(float volume) override {
    if (_parts->audioService) _parts->audioService->SetMusicVolume(volume, true);
  }
  void SetSoundVolume(float volume) override {
    if (_parts->audioService) _parts->audioService->SetSoundVolume(volume, true);
  }
  void SetHapticsEnabled(bool enabled) override {
    if (_parts->haptics) _parts->haptics->SetHapticsEnabled(enabled);
  }
  engine::Task<> ChangeGraphicsAsync(int level) override {
    // Checked before the cast, because an enum accepts numbers that name no level. The valid range
    // runs from 0 up to and including Ultra; -1 or Ultra + 1 throws.
    if (level < 0 || level > static_cast<int>(services::contracts::QualityLevel::Ultra))
      throw engine::ArgumentError("no graphics level " + std::to_string(level));
    co_await services::quality::DeviceQualityResolver::ChangeGraphicsAsync(
        static_cast<services::contracts::QualityLevel>(level));
  }
  void ReapplyControllerType() override { _parts->scene.ReapplyControllerType(); }

 private:
  LevelRaceParts* _parts;
};

}  // namespace

// The settings object holds a plain pointer to the parts. Sharing it does not keep the race alive,
// so it must not be used after this machine is destroyed.
std::shared_ptr<contracts::IRacePauseSettings> LevelRaceStateManager::MakePauseSettings() {
  return std::make_shared<LevelRacePauseSettings>(*_parts);
}

// Carries the same limit as the pause settings, and points at the machine as well as its parts.
std::shared_ptr<contracts::IRaceResultHost> LevelRaceStateManager::MakeResultHost() {
  return std::make_shared<LevelRaceResultHost>(*this, *_parts);
}

namespace {

// The tutorial pause of the level's race machine.
class LevelRaceTutorialPause final : public contracts::IRaceTutorialPause {
 public:
  // Shares ownership of the machine, unlike the result host, so the machine lives at least as long
  // as this object.
  explicit LevelRaceTutorialPause(std::shared_ptr<states::RaceStateManager> machine) : _machine(std::move(machine)) {}
  engine::Task<> EnterTutorialPauseAsync() override {
    // Waits for the state change to finish, so a tutorial step that awaits this does not go on
    // while the change is still under way.
    auto change = _machine->ChangeStateAsync(contracts::RaceStateType::TutorialPauseState);
    co_await change;
  }
  void ResumeFromTutorialPause() override { _machine->ResumeFromTutorialPause(); }
  [[nodiscard]] bool IsInTutorialPause() const override {
    return _machine->CurrentStateId() == contracts::RaceStateType::TutorialPauseState;
  }

 private:
  std::shared_ptr<states::RaceStateManager> _machine;
};
}  // namespace


void RegisterLevelRace(engine::di::ContainerBuilder& builder) {
  // Registers the machine under three types. The factories below resolve it as RaceStateManager
  // and as LevelRaceStateManager, so both must stay in this list.
  builder.RegisterEntryPoint<LevelRaceStateManager>()
      .As<core::level::ILevelRace, states::RaceStateManager, LevelRaceStateManager>();
  // The tutorial steps pause the level's race through it.
  builder.Register<contracts::IRaceTutorialPause>(engine::di::Lifetime::Singleton, [](engine::di::IObjectResolver& r) {
    return std::static_pointer_cast<contracts::IRaceTutorialPause>(
        std::make_shared<LevelRaceTutorialPause>(r.Resolve<states::RaceStateManager>()));
  });
  // Resolves the machine first, which makes sure that the parts exist before the host takes a
  // pointer to them; the pause settings below rely on the same order.
  builder.Register<contracts::IRaceResultHost>(engine::di::Lifetime::Singleton, [](engine::di::IObjectResolver& r) {
    return r.Resolve<LevelRaceStateManager>()->MakeResultHost();
  });
  builder.Register<contracts::IRacePauseSettings>(engine::di::Lifetime::Singleton, [](engine::di::IObjectResolver& r) {
    return r.Resolve<LevelRaceStateManager>()->MakePauseSettings();
  });
}

}  // namespace race::level
