#include "app/racerun/headless_race.h"

#include <fmt/format.h>

#include <random>

#include "app/racerun/race_car.h"
#include "app/racerun/race_levels.h"
#include "app/racerun/scripted_driver.h"
#include "core/level/level_data.h"
#include "core/level/race_series_data.h"
#include "core/level/runtime/level_creation_service.h"
#include "core/level/runtime/level_start_context.h"
#include "core/records/user_data.h"
#include "core/vehicles/vehicle_data_container.h"
#include "devtools/economy/prototype_game_economy_data.h"
#include "engine/assets/addressables.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "foundation/fsm/base_fsm.h"
#include "foundation/injection/lifetime_scope_wrapper.h"
#include "foundation/injection/shared_lifetime_scope.h"
#include "foundation/localdata/storage.h"
#include "race/contracts/race_services.h"
#include "race/states/race_pre_fail_state.h"
#include "race/states/race_state_manager.h"
#include "race/wiring/content_race_prop_spawner.h"
#include "race/wiring/player_path_for_traffic.h"
#include "race/wiring/race_level_adapters.h"
#include "race/wiring/traffic_for_race.h"
#include "traffic/movement/traffic_road_movement.h"
#include "traffic/spawner/traffic_spawner.h"
#include "traffic/vehicles/traffic_vehicle.h"
#include "vehicle/behaviours/vehicle_behaviour_controller.h"
#include "vehicle/behaviours/vehicle_path_behaviour.h"
#include "traffic/roads/road_data.h"
#include "vehicle/contracts/vehicle_contracts.h"
#include "vehicle/spawners/level_vehicle_spawner.h"

namespace app::racerun {

using race::contracts::IRaceVehicle;
using race::contracts::RaceStateType;

namespace {

// The race's list of cars; owns the race's view of each spawned car.
class RunVehicles final : public race::contracts::IRaceVehicleService {
 public:
  const std::vector<IRaceVehicle*>& GetAllVehicles() const override { return _all; }
  IRaceVehicle* ActiveLocalVehicle() const override { return _active; }
  void SetActiveLocalVehicle(IRaceVehicle* vehicle) override { _active = vehicle; }
  void Clear() override {
    _all.clear();
    _active = nullptr;
  }
  RaceCar* Add(std::unique_ptr<RaceCar> car) {
    _owned.push_back(std::move(car));
    _all.push_back(_owned.back().get());
    return _owned.back().get();
  }
  [[nodiscard]] RaceCar* ActiveCar() const { return static_cast<RaceCar*>(_active); }

 private:
  std::vector<std::unique_ptr<RaceCar>> _owned;  // kept after Clear: trackers may still read them
  std::vector<IRaceVehicle*> _all;
  IRaceVehicle* _active = nullptr;
};

// The car behaviours' view of the active car.
class CarServiceView final : public vehicle::contracts::IVehicleService {
 public:
  explicit CarServiceView(const RunVehicles& vehicles) : _vehicles(vehicles) {}
  engine::vehiclekit::VehicleController* ActiveLocalVehicle() const override {
    RaceCar* car = _vehicles.ActiveCar();
    return car ? car->Controller() : nullptr;
  }

 private:
  const RunVehicles& _vehicles;
};

// The level as the car behaviours read it.
class LevelView final : public vehicle::contracts::ILevelVehicleContext {
 public:
  explicit LevelView(const core::level::LevelStartContext& context) : _context(context) {}
  bool AreVehiclesSpawned() const override { return spawned; }
  vehicle::contracts::LevelWeather Weather() const override {
    const auto& w = _context.levelData->weatherConditions;
    return {w.sunny, w.rainy, w.snowy};
  }
  const traffic::roads::RoadData* MainRoad() const override { return _context.mainRoadData.Result(); }
  std::vector<const traffic::roads::RoadData*> TrafficRoads() const override {
    std::vector<const traffic::roads::RoadData*> roads;
    if (_context.trafficRoadData)
      for (const auto& r : *_context.trafficRoadData) roads.push_back(r.Result());
    return roads;
  }
  // Only with traffic: the player's path then tracks the level's traffic segments.
  const traffic::roads::TrafficSystemLevelData* TrafficSystemLevelData() const override {
    return traffic && _context.levelData ? &_context.levelData->trafficSystemLevelData : nullptr;
  }
  bool spawned = false;
  bool traffic = false;

 private:
  const core::level::LevelStartContext& _context;
};

class GamePlayPhase final : public vehicle::contracts::IGamePhaseSource {
 public:
  vehicle::contracts::GamePhase CurrentGamePhase() const override { return vehicle::contracts::GamePhase::GamePlay; }
};

// Spawns the race's cars with the level spawner and lists them for the race.
class RunSpawner final : public race::contracts::IRaceVehicleSpawner {
 public:
  RunSpawner(vehicle::spawners::LevelVehicleSpawner& spawner, RunVehicles& vehicles, const traffic::roads::RoadData* road)
      : _spawner(spawner), _vehicles(vehicles), _road(road) {}
  engine::Task<IRaceVehicle*> SpawnOnLane(const std::string& vehicleId, const engine::Quaternion& rotation,
                                          const traffic::roads::RoadData* road, int lane, int waypoint) override {
    const core::vehicles::VehicleConfig* config = nullptr;
    if (auto* catalogue = core::vehicles::VehicleDataContainer::Instance())
      for (const auto& c : catalogue->DataList())
        if (c && c->vehicleId == vehicleId) config = c.get();
    if (!config) throw engine::InvalidOperationError("RaceRun:: no car '" + vehicleId + "' in the catalogue");
    engine::vehiclekit::VehicleController* car =
        co_await _spawner.SpawnOnLane(config, nullptr, rotation, road, lane, waypoint);
    if (!car) throw engine::InvalidOperationError("RaceRun:: the car '" + vehicleId + "' was not spawned");
    co_return _vehicles.Add(std::make_unique<RaceCar>(*car, _road));
  }
  void PlaceVehicle(IRaceVehicle& vehicle, const engine::Vector3& position) override {
    _spawner.PlaceVehicle(static_cast<RaceCar&>(vehicle).Controller(), position);
  }
  void ReleaseAllVehicles() override { _spawner.ReleaseAllVehicles(); }

 private:
  vehicle::spawners::LevelVehicleSpawner& _spawner;
  RunVehicles& _vehicles;
  const traffic::roads::RoadData* _road;
};

// The level's ready flags and its roads, for the race's load and unload.
class RunSceneHooks final : public race::contracts::IRaceSceneHooks {
 public:
  RunSceneHooks(LevelView& level, core::level::LevelStartContext& context) : _level(level), _context(context) {}
  void ApplyWeather(const race::contracts::RaceLevelData&) override {}
  void SetRainLens(bool) override {}
  void ApplyLevelOverriders() override {}
  void ReapplyControllerType() override {}
  void SetLevelReady(bool vehiclesSpawned, bool) override { _level.spawned = vehiclesSpawned; }
  void ReleaseLevelAssets() override { _context.ReleaseAssets(); }

 private:
  LevelView& _level;
  core::level::LevelStartContext& _context;
};

// What the run's level scope hands the car behaviours; one set per world.
struct RunScopeServices {
  std::shared_ptr<vehicle::contracts::IVehicleService> vehicles;
  std::shared_ptr<vehicle::contracts::IVehicleSpawner> spawner;
  std::shared_ptr<vehicle::contracts::ILevelVehicleContext> level;
  std::shared_ptr<vehicle::contracts::IGamePhaseSource> phase;
};

}  // namespace

// The run's level scope: the car behaviours' services, as a level scope of the game holds them.
class RunLevelScope final : public foundation::injection::LifetimeScopeWrapper<RunLevelScope> {
 protected:
  void Configure(engine::di::ContainerBuilder& b) override {
    auto& s = engine::World::Current().GetExtension<RunScopeServices>();
    b.RegisterInstance<vehicle::contracts::IVehicleService>(s.vehicles);
    b.RegisterInstance<vehicle::contracts::IVehicleSpawner>(s.spawner);
    b.RegisterInstance<vehicle::contracts::ILevelVehicleContext>(s.level);
    b.RegisterInstance<vehicle::contracts::IGamePhaseSource>(s.phase);
  }
};

}  // namespace app::racerun

ENGINE_TYPE_NAME(app::racerun::RunLevelScope, "App.RaceRun.RunLevelScope");

namespace app::racerun {

struct HeadlessRace::Impl {
  const RaceLevelEntry& entry;
  core::level::LevelStartContext context;
  std::shared_ptr<vehicle::spawners::LevelVehicleSpawner> spawner = std::make_shared<vehicle::spawners::LevelVehicleSpawner>();
  RunVehicles vehicles;
  std::shared_ptr<LevelView> level;
  std::unique_ptr<RunSpawner> raceSpawner;
  std::unique_ptr<RunSceneHooks> hooks;
  race::wiring::ContentRacePropSpawner props{nullptr};
  race::wiring::SavedRecordsForRace records;
  std::unique_ptr<race::states::RaceStateManager> manager;
  std::unique_ptr<ScriptedDriver> driver;
  bool withTraffic = false;
  std::unique_ptr<race::wiring::PlayerPathForTraffic> playerPath;
  std::unique_ptr<race::wiring::TrafficForRace> traffic;
  std::optional<HeadlessRaceResult::Traffic> trafficCounts;
  engine::Task<> race;
  engine::Ref<RunLevelScope> scope;
  engine::Subscription states;
  int tickHook = -1;
  int driveHook = -1;
  long long startFrame = 0;
  double releasedAt = -1, endedAt = -1;

  Impl(const RaceLevelEntry& e, bool t) : entry(e), level(std::make_shared<LevelView>(context)), withTraffic(t) {
    level->traffic = t;
  }

  [[nodiscard]] traffic::spawner::TrafficSpawner* TrafficSpawner() const { return traffic ? traffic->Spawner() : nullptr; }

  // What the traffic spawner needs of this level, asked once the player's car stands.
  traffic::spawner::TrafficSpawnerContext MakeTrafficContext() {
    traffic::spawner::TrafficSpawnerContext c;
    const traffic::roads::RoadData* road = context.mainRoadData.Result();
    c.mainRoadLoaded = road != nullptr;
    if (context.trafficRoadData)
      for (const auto& r : *context.trafficRoadData) c.trafficRoads.push_back(r.Result());
    c.levelTrafficData = &entry.level->trafficSystemLevelData;
    const int lane = entry.level->mainPlayerStartPosition.laneIndex;
    if (road && lane >= 0 && lane < road->lanes.size()) c.playerStartDirection = road->lanes[lane].direction;
    if (entry.level->map) c.mapTrafficData = &entry.level->map->trafficSystemGameMapData;
    c.levelScopeObject = scope ? scope->GetGameObject() : nullptr;
    vehicle::behaviours::VehiclePathBehaviour* path = nullptr;
    if (RaceCar* car = vehicles.ActiveCar(); car && car->Controller())
      if (auto* behaviours = car->Controller()->GetGameObject()->GetComponent<vehicle::behaviours::VehicleBehaviourController>())
        path = behaviours->GetBehaviour<vehicle::behaviours::VehiclePathBehaviour>(true);
    playerPath = std::make_unique<race::wiring::PlayerPathForTraffic>(path, c.trafficRoads);
    c.playerPath = playerPath.get();
    return c;
  }

  // The traffic cars' positions for the driver, road by road in slot order.
  void TrafficPositions(std::vector<engine::Vector3>& out) const {
    traffic::spawner::TrafficSpawner* spawner = TrafficSpawner();
    if (!spawner) return;
    for (const traffic::movement::TrafficRoadMovement* movement : spawner->RoadMovements()) {
      if (!movement || !movement->IsInitialized()) continue;
      for (const traffic::vehicles::TrafficVehicle* car : movement->GetActiveVehicles())
        if (car) out.push_back(car->GetTransform()->Position());
    }
  }

  // Read before the unload: the race end clears the spawner and the unload destroys it.
  void KeepTrafficCounts() {
    if (!withTraffic) return;
    HeadlessRaceResult::Traffic t;
    if (traffic::spawner::TrafficSpawner* spawner = TrafficSpawner()) {
      t.spawned = spawner->SpawnedCount();
      t.despawned = spawner->DespawnedCount();
    }
    if (RaceCar* car = vehicles.ActiveCar())
      if (auto* dynamics = car->Dynamics()) t.overtaken = dynamics->OvertakeCount();
    trafficCounts = t;
  }
};

HeadlessRace::HeadlessRace(const RaceLevelEntry& level, bool withTraffic)
    : _impl(std::make_unique<Impl>(level, withTraffic)) {}

HeadlessRace::~HeadlessRace() {
  auto& world = engine::World::Current();
  if (_impl->tickHook >= 0) world.RemoveHook(_impl->tickHook);
  if (_impl->driveHook >= 0) world.RemoveHook(_impl->driveHook);
  _impl->manager.reset();
  if (_impl->traffic) _impl->traffic->Destroy();
}

engine::Task<bool> HeadlessRace::LoadAndStart() {
  Impl& m = *_impl;
  auto& world = engine::World::Current();
  core::level::LevelData* levelData = m.entry.level;
  m.context.levelData = levelData;
  m.context.raceSeriesData = m.entry.series;
  m.context.levelIndex = m.entry.levelIndex;
  m.context.seriesIndex = m.entry.seriesIndex;
  m.context.levelStartType = core::level::LevelStartType::Debug;

  // The map first: its road is what the cars stand and drive on.
  auto scene = engine::assets::Addressables::LoadSceneAsync(levelData->levelScene.AssetGUID(), engine::LoadSceneMode::Single);
  co_await scene;
  if (!scene.Succeeded()) {
    engine::Debug::LogError("RaceRun:: the map of " + m.entry.id + " did not load");
    co_return false;
  }
  co_await m.context.LoadRoadDataAsync();
  const traffic::roads::RoadData* road = m.context.mainRoadData.Result();
  if (!road) {
    engine::Debug::LogError("RaceRun:: the main road of " + m.entry.id + " did not load");
    co_return false;
  }

  auto& services = world.GetExtension<RunScopeServices>();
  services.vehicles = std::make_shared<CarServiceView>(m.vehicles);
  services.spawner = m.spawner;
  services.level = m.level;
  services.phase = std::make_shared<GamePlayPhase>();
  RunLevelScope* scope = RunLevelScope::CreateScope();
  foundation::injection::SharedLifetimeScope::CreateScope(scope);
  m.scope = scope;

  m.raceSpawner = std::make_unique<RunSpawner>(*m.spawner, m.vehicles, road);
  m.hooks = std::make_unique<RunSceneHooks>(*m.level, m.context);
  race::states::RaceServices rs;
  rs.vehicles = &m.vehicles;
  rs.spawner = m.raceSpawner.get();
  rs.props = &m.props;
  rs.records = &m.records;
  rs.scene = m.hooks.get();
  if (m.withTraffic) {
    m.traffic = std::make_unique<race::wiring::TrafficForRace>(
        [&m](const race::contracts::RaceLevelContext&) { return m.MakeTrafficContext(); });
    rs.traffic = m.traffic.get();
  }
  if (auto* economy = devtools::economy::PrototypeGameEconomyData::Instance()) rs.economy = race::wiring::ToRaceEconomy(*economy);
  // The race id from the world's random numbers, so a seeded run repeats exactly.
  rs.newGuid = [] {
    auto& random = engine::World::Current().Random();
    std::uniform_int_distribution<int> digit(0, 15);
    std::string id = "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx";
    for (char& c : id) {
      if (c != 'x' && c != 'y') continue;
      const int v = c == 'x' ? digit(random) : 8 + digit(random) % 4;
      c = "0123456789abcdef"[v];
    }
    return id;
  };
  m.manager = std::make_unique<race::states::RaceStateManager>(std::move(rs));
  m.states = m.manager->OnStateEntered.SubscribeScoped([this](const RaceStateType& state) {
    Impl& s = *_impl;
    if (state == RaceStateType::ProgressState && s.releasedAt < 0) s.releasedAt = engine::Time::TimeAsDouble();
    if (state == RaceStateType::EndState && s.endedAt < 0) s.endedAt = engine::Time::TimeAsDouble();
    if (onStateEntered) onStateEntered(state.EnumName());
  });
  m.tickHook = world.AddHook(engine::LoopHook::Update, [&m] {
    if (!m.manager) return;
    m.manager->Tick();
    // Nobody watches the ad for more time headless: the run declines it, as a player may.
    if (m.manager->CurrentStateId() == RaceStateType::PreFailState)
      race::states::PreFailScreenEvents::OnFailButtonClicked.Invoke();
  });

  race::contracts::RaceLevelContext rc;
  rc.levelData = race::wiring::ToRaceLevelData(*levelData);
  rc.playerVehicleId = m.context.ownedVehicleData.vehicleId;
  if (rc.playerVehicleId.empty()) {
    const auto& user = foundation::localdata::Storage::GetData<core::records::UserData>();
    rc.playerVehicleId = user.lastSelectedVehicleId;
    bool known = false;
    if (auto* catalogue = core::vehicles::VehicleDataContainer::Instance()) {
      for (const auto& c : catalogue->DataList()) known = known || (c && c->vehicleId == rc.playerVehicleId);
      if (!known && !catalogue->DataList().empty() && catalogue->DataList().front())
        rc.playerVehicleId = catalogue->DataList().front()->vehicleId;
    }
  }
  rc.levelIndex = m.entry.levelIndex;
  rc.seriesIndex = m.entry.seriesIndex;
  rc.seriesName = m.entry.series ? m.entry.series->seriesName : std::string();
  rc.seriesLevelCount = m.entry.series ? static_cast<int>(m.entry.series->levels.size()) : 1;
  rc.loopSeriesIndex = core::level::LevelCreationService::LoopSeriesIndex();
  rc.tutorialSeriesIndex = core::level::LevelCreationService::TutorialSeriesIndex();
  if (auto* container = core::level::RaceSeriesDataContainer::Instance()) {
    rc.loopStartLevelIndex = container->loopStartLevelIndex;
    const auto& list = container->DataList();
    if (rc.loopSeriesIndex >= 0 && static_cast<std::size_t>(rc.loopSeriesIndex) < list.size()) {
      rc.loopSeriesName = rc.seriesName;
    }
    rc.isProgressionLevel = m.entry.seriesIndex >= 0 &&
                            static_cast<std::size_t>(m.entry.seriesIndex) < list.size() &&
                            list[static_cast<std::size_t>(m.entry.seriesIndex)].AssetGUID() ==
                                container->progressionRaceSeriesDataAsset.AssetGUID();
  }
  rc.startTypeName = "Debug";
  rc.mainRoadData = road;
  const int lane = rc.levelData.mainPlayerStartPosition.laneIndex;

  m.startFrame = engine::Time::FrameCount();
  m.race = m.manager->StartRace(rc);
  // The driver takes the car once it is spawned; it drives after the car has read its devices.
  m.driveHook = world.AddHook(engine::LoopHook::Update, [&m, lane] {
    if (!m.driver) {
      if (RaceCar* car = m.vehicles.ActiveCar()) {
        ScriptedDriver::TrafficSource traffic;
        if (m.withTraffic) traffic = [&m](std::vector<engine::Vector3>& out) { m.TrafficPositions(out); };
        m.driver = std::make_unique<ScriptedDriver>(*car, std::max(lane, 0), m.context.mainRoadData.Result(), std::move(traffic));
      }
    }
    if (m.driver) m.driver->Drive();
  });
  co_return true;
}

bool HeadlessRace::IsOver() const {
  const Impl& m = *_impl;
  if (!m.manager || !m.manager->CurrentRace()) return false;
  if (m.race.IsFaulted()) return true;
  return m.manager->IsInState(RaceStateType::EndState) &&
         m.manager->CurrentRace()->Result.Outcome != race::contracts::RaceOutcome::None;
}

std::string HeadlessRace::CurrentState() const {
  const Impl& m = *_impl;
  if (!m.manager) return {};
  return m.manager->CurrentStateId().EnumName();
}

engine::Task<HeadlessRaceResult> HeadlessRace::Finish() {
  Impl& m = *_impl;
  HeadlessRaceResult out;
  out.frames = engine::Time::FrameCount() - m.startFrame;
  if (!m.manager) co_return out;
  if (auto* mode = m.manager->CurrentRace()) {
    out.raceType = mode->RaceType;
    out.result = mode->Result;
  }
  out.finished = IsOver() && !m.race.IsFaulted();
  if (m.releasedAt >= 0 && m.endedAt >= m.releasedAt) out.drivingSeconds = static_cast<float>(m.endedAt - m.releasedAt);
  m.KeepTrafficCounts();
  out.traffic = m.trafficCounts;
  if (m.manager->CurrentStateId() == RaceStateType::EndState) co_await m.manager->QuitRace();
  co_return out;
}

engine::Vector3 HeadlessRace::PlayerPosition() const {
  RaceCar* car = _impl->vehicles.ActiveCar();
  return car ? car->Position() : engine::Vector3(0);
}

float HeadlessRace::PlayerSpeedKmh() const {
  RaceCar* car = _impl->vehicles.ActiveCar();
  return car ? car->SpeedKmh() : 0.0f;
}

const traffic::roads::RoadData* HeadlessRace::MainRoad() const { return _impl->context.mainRoadData.Result(); }

std::string SummaryLine(const HeadlessRaceResult& r) {
  const bool won = r.result.Outcome == race::contracts::RaceOutcome::Win;
  std::string line = fmt::format("result: {0} {1} time {2:.2f} s score {3:.0f} reward {4:.0f}",
                                 race::contracts::RaceTypeName(r.raceType), won ? "won" : "lost", r.drivingSeconds,
                                 r.result.Score, r.result.Reward.GetTotal());
  // Races against opponents name the player's place.
  if (r.result.RacerCount > 1 && r.result.Position > 0)
    line += fmt::format(" place {0}/{1}", r.result.Position, r.result.RacerCount);
  if (r.traffic)
    line += fmt::format(" traffic spawned {} despawned {} overtaken {}", r.traffic->spawned, r.traffic->despawned,
                        r.traffic->overtaken);
  return line;
}

}  // namespace app::racerun
