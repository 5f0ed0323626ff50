/*
 * Implements the race's service interfaces with objects that record calls in public fields and
 * answer queries from fields a test can set. Nothing is simulated: cars, cameras and screens
 * change only when a call or the test writes to them. FakeSpawner hands out cars the test owns and
 * lists them in FakeVehicleService, while each car carries its own crash, dynamics and path parts.
 * The async calls wait on nothing before they finish. Roads, cars and services are linked by raw
 * pointers, so the test must keep them alive.
 */
#pragma once
// Plain stand-ins for the pieces a race talks to, so a race runs headless in tests.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/tasks/task.h"
#include "foundation/utilities/info_logger.h"
#include "race/contracts/race_services.h"
#include "services/ads/i_ad_service.h"
#include "services/analytics/i_analytics_hub.h"
#include "services/analytics/i_attribution_service.h"
#include "traffic/roads/lane_data.h"
#include "traffic/roads/road_data.h"

namespace race::testing {

using namespace race::contracts;

// A straight road along +z: lane 0 one spline piece, lane 1 two pieces split at `split`.
inline std::unique_ptr<traffic::roads::RoadData> MakeRoad(int waypoints = 400, float spacing = 5.0f, int split = 30) {
  auto road = std::make_unique<traffic::roads::RoadData>();
  for (int l = 0; l < 2; ++l) {
    auto lane = std::make_unique<traffic::roads::LaneData>();
    // Lanes are 3 apart in x. With the defaults, waypoint 100 is at z = 500 and the last one, 399,
    // at z = 1995.
    for (int i = 0; i < waypoints; ++i) lane->laneWaypoints.emplace_back(3.0f * l, 0.0f, spacing * i);
    // Pieces are start and end pairs with the end left out: {0, 30} holds 0 to 29 and {30, 400}
    // holds 30 to 399. Lane 0 is the only lane with a single piece, which makes it the reference
    // lane for course progress. Two non-empty pieces need 0 < split < waypoints.
    if (l == 0) lane->splineIndexes = {{0, waypoints}};
    else lane->splineIndexes = {{0, split}, {split, waypoints}};
    road->AddLane(std::move(lane));
  }
  return road;
}

struct FakeCrash : IRaceCrashSource {
  // Neither flag clears itself: dynamicHit left on reports a new hit at every query, so a test
  // that wants one hit turns it off again.
  bool dynamicHit = false, staticHit = false;
  bool HasNewDynamicCollision() const override { return dynamicHit; }
  bool IsInStaticCollision() const override { return staticHit; }
};

struct FakeDynamics : IRaceGameplayDynamics {
  float score = 0;
  int overtakes = 0, combo = 0;
  float highSpeed = 0;
  int initialized = 0, collected = 0, accumulated = 0, reset = 0;
  // Starts on, so false shows that the race switched the clips off.
  bool comboClips = true;
  void InitializeModules() override { ++initialized; }
  void CollectDeltas() override { ++collected; }
  void AccumulateModuleValues() override { ++accumulated; }
  // Only the call is counted; score, overtakes and combo keep the values the test gave them.
  void ResetModules() override { ++reset; }
  void SetPlayComboClips(bool play) override { comboClips = play; }
  float TotalScoreGained() const override { return score; }
  int OvertakeCount() const override { return overtakes; }
  int ComboIndex() const override { return combo; }
  float HighSpeedDuration() const override { return highSpeed; }
};

struct FakePath : IRaceVehiclePath {
  const traffic::roads::RoadData* road = nullptr;
  int index = 0;
  int resets = 0;
  // Ignores its argument; a test moves the car along the road by writing index, independently of
  // the car's position.
  int GetWaypointIndex(int) const override { return index; }
  engine::Vector3 GetWaypointPosition(int lane, int i) const override {
    // The road must be set and the lane must exist, as neither is checked.
    const auto& w = road->lanes.items[static_cast<std::size_t>(lane)]->laneWaypoints;
    // Waypoints past the ends read the nearest end: on a 400-point lane 419 gives point 399 and -5
    // gives point 0. The lane needs at least one point, since std::clamp requires its low bound
    // not to exceed its high one.
    return w[static_cast<std::size_t>(std::clamp(i, 0, static_cast<int>(w.size()) - 1))];
  }
  void ResetMainSteerPath() override { ++resets; }
};

// A car without physics: throttle, brakes and velocity are stored but never move it, so a test or
// the spawner writes its position.
struct FakeVehicle : IRaceVehicle {
  std::string name = "car";
  engine::Vector3 position{0}, velocity{0};
  engine::Quaternion rotation{1, 0, 0, 0};
  float speedKmh = 0;
  bool autoInput = false;
  float throttle = 0, brakes = 0, vertical = 0;
  // No gear has this number, so a car whose gear was never set can be told apart.
  int gear = -99;
  float maxPower = 0;
  bool hasStabilizer = true, centerLane = false, stabilizerOn = false;
  bool hasAI = false;
  int aiStarts = 0, aiStops = 0;
  std::vector<std::string> driverTunings;  // the keys the driver was added with
  float engineVolume = 1;
  FakeCrash crash;
  FakeDynamics dynamics;
  FakePath path;
  // Turned off, Dynamics() returns null, which stands for a car without those modules.
  bool withDynamics = true;
  // Reverse, neutral, then five forward gears. By the formula in the gear test, the first forward
  // gear tops out at 0.33 * 0.10471976 * (6500 / (3.5 * 3.7)) * 3.6, about 62 km/h, just enough
  // for a 60 km/h run-up.
  RaceDrivetrain drivetrain{{-3.0f, 0.0f, 3.5f, 2.2f, 1.5f, 1.1f, 0.9f}, 3.7f, 6500.0f, 0.33f};

  std::string Name() const override { return name; }
  engine::Vector3 Position() const override { return position; }
  // The identity rotation faces +z, the direction in which MakeRoad lays its waypoints.
  engine::Vector3 Forward() const override { return rotation * engine::Vector3(0, 0, 1); }
  float SpeedKmh() const override { return speedKmh; }
  // Derived from speedKmh alone, so 36 gives 10 m/s whichever way the car faces or moves.
  float ForwardSpeed() const override { return speedKmh / 3.6f; }
  bool AutoInput() const override { return autoInput; }
  void SetAutoInput(bool on) override { autoInput = on; }
  void SetThrottle(float v) override { throttle = v; }
  void SetBrakes(float v) override { brakes = v; }
  void SetVerticalInput(float v) override { vertical = v; }
  void SetRotation(const engine::Quaternion& q) override { rotation = q; }
  engine::Quaternion Rotation() const override { return rotation; }
  // Keeps the two speeds in step: a velocity of length 10 sets speedKmh to 36. The reverse does
  // not hold, as writing speedKmh leaves velocity alone.
  void SetLinearVelocity(const engine::Vector3& v) override {
    velocity = v;
    speedKmh = engine::Vec3::Magnitude(v) * 3.6f;
  }
  std::optional<RaceDrivetrain> Drivetrain() const override { return drivetrain; }
  void SetGear(int g) override { gear = g; }
  engine::Task<> AddComputerDriverAsync(const std::string& key) override {
    // HasAI is true from here on, while StartAI and StopAI only count their calls and do not look
    // at it.
    hasAI = true;
    driverTunings.push_back(key);
    co_return;
  }
  void SetEngineMaxPower(float p) override { maxPower = p; }
  bool HasStabilizer() const override { return hasStabilizer; }
  bool ShouldCenterLane() const override { return centerLane; }
  void SetShouldCenterLane(bool on) override { centerLane = on; }
  bool StabilizerEnabled() const override { return stabilizerOn; }
  void SetStabilizerEnabled(bool on) override { stabilizerOn = on; }
  bool HasAI() const override { return hasAI; }
  void StartAI() override { ++aiStarts; }
  void StopAI() override { ++aiStops; }
  void SetEngineSoundVolume(float v) override { engineVolume = v; }
  IRaceCrashSource* Crash() override { return &crash; }
  IRaceGameplayDynamics* Dynamics() override { return withDynamics ? &dynamics : nullptr; }
  IRaceVehiclePath* Path() override { return &path; }
};

struct FakeVehicleService : IRaceVehicleService {
  // Holds cars in spawn order without owning them; the order matters because the tracker map
  // expects the player first.
  std::vector<IRaceVehicle*> all;
  IRaceVehicle* active = nullptr;
  const std::vector<IRaceVehicle*>& GetAllVehicles() const override { return all; }
  IRaceVehicle* ActiveLocalVehicle() const override { return active; }
  void SetActiveLocalVehicle(IRaceVehicle* v) override { active = v; }
  // Drops the pointers only; the cars live on in the test.
  void Clear() override {
    all.clear();
    active = nullptr;
  }
};

// Hands out prepared cars in order and lists them in the vehicle service, as the spawner does.
struct FakeSpawner : IRaceVehicleSpawner {
  // Must be set before a car is handed out, as the spawn writes into its list.
  FakeVehicleService* service = nullptr;
  std::vector<FakeVehicle*> cars;
  std::vector<std::string> spawnedIds;
  std::vector<engine::Vector3> placements;
  std::size_t next = 0;
  int releases = 0;
  // Rotation, road, lane and waypoint are ignored, so a spawned car stays where it was until
  // PlaceVehicle moves it.
  engine::Task<IRaceVehicle*> SpawnOnLane(const std::string& id, const engine::Quaternion&,
                                          const traffic::roads::RoadData*, int, int) override {
    // Recorded before a car is looked up, so the list holds requests, including those that get no
    // car.
    spawnedIds.push_back(id);
    // With one car prepared and two requests, the first gets the car and the second gets null,
    // which plays a failed spawn.
    IRaceVehicle* car = next < cars.size() ? cars[next++] : nullptr;
    if (car) service->all.push_back(car);
    co_return car;
  }
  void PlaceVehicle(IRaceVehicle& v, const engine::Vector3& p) override {
    placements.push_back(p);
    // The cast is unchecked, so only a FakeVehicle may be passed in.
    static_cast<FakeVehicle&>(v).position = p;
  }
  // Neither rewinds next nor empties the service's list; a test that races twice sets next back
  // itself.
  void ReleaseAllVehicles() override { ++releases; }
};

struct FakeScreens : IRaceScreens {
  std::vector<std::string> log;
  std::vector<RaceScreen> shown;
  std::vector<RaceScreen> hidden;
  std::vector<std::pair<float, float>> popups;
  std::vector<std::string> toasts;
  void Show(RaceScreen s) override { shown.push_back(s); }
  void Hide(RaceScreen s) override { hidden.push_back(s); }
  // Keeps the show and hide times in that order and drops the kind of popup.
  void ShowPopupWithDelay(RacePopup, float show, float hide) override { popups.emplace_back(show, hide); }
  void ShowToast(const std::string& t) override { toasts.push_back(t); }
  // Looks at the history, not at what is visible now: after Show and then Hide of one screen, both
  // WasShown and WasHidden are true.
  [[nodiscard]] bool WasShown(RaceScreen s) const { return std::find(shown.begin(), shown.end(), s) != shown.end(); }
  [[nodiscard]] bool WasHidden(RaceScreen s) const {
    return std::find(hidden.begin(), hidden.end(), s) != hidden.end();
  }
};

struct FakeCamera : IRaceCamera {
  float duration = 4;
  int stops = 0;
  float SequenceDuration() const override { return duration; }
  void Stop() override { ++stops; }
};

struct FakeCameraService : IRaceCameraService {
  FakeCamera start, end;
  // Turned off, switches are still recorded but no camera becomes current, so code that reads
  // CurrentRaceCamera must cope with null.
  bool hasCameras = true;
  IRaceCamera* current = nullptr;
  std::vector<GameCameraType> switches;
  std::optional<RaceCameraType> lastSubType;
  void SwitchCamera(GameCameraType type, std::optional<RaceCameraType> sub) override {
    switches.push_back(type);
    if (!hasCameras) return;
    if (type == GameCameraType::RaceStartCameraType) {
      current = &start;
      // Only a switch to the start camera stores the sub-type, so it can still be checked after
      // the end camera has taken over.
      lastSubType = sub;
    }
    // Other camera types leave the last race camera as the current one.
    if (type == GameCameraType::RaceEndCameraType) current = &end;
  }
  IRaceCamera* CurrentRaceCamera() const override { return current; }
};

struct FakeAudio : IRaceAudio {
  std::vector<std::string> music, sfx;
  int stops = 0;
  void PlayMusic(const std::string& k, bool) override { music.push_back(k); }
  void StopMusic() override { ++stops; }
  void PlaySfx(const std::string& k, float) override { sfx.push_back(k); }
  // Counts exact key matches over the whole test, as nothing removes entries.
  [[nodiscard]] int SfxCount(const std::string& k) const {
    return static_cast<int>(std::count(sfx.begin(), sfx.end(), k));
  }
};

struct FakeRecords : IRaceRecords {
  // AddCoins and SetMaxLevel each count as one save; AddLoop does not.
  int coins = 0, saves = 0;
  int loopCount = 0, completedBeforeLoop = 0;
  std::string seriesName;
  int seriesIndex = 0, levelIndex = 0;
  std::string controller = "AutoGasArrows";
  bool assist = true;
  std::string lastCar = "Hatchback";
  float soundVolume = 0.7f;
  void AddCoins(int amount) override {
    coins += amount;
    ++saves;
  }
  int LevelLoopCount() const override { return loopCount; }
  int TotalCompletedLevelBeforeLoop() const override { return completedBeforeLoop; }
  void AddLoop(int completed) override {
    loopCount += 1;
    // The total grows across loops: two loops of 9 levels give a count of 2 and a total of 18.
    completedBeforeLoop += completed;
  }
  void SetMaxLevel(const std::string& name, int series, int level) override {
    seriesName = name;
    seriesIndex = series;
    levelIndex = level;
    ++saves;
  }
  std::string ControllerTypeName() const override { return controller; }
  bool EnableAssist() const override { return assist; }
  std::string LastSelectedVehicleId() const override { return lastCar; }
  float SoundVolume() const override { return soundVolume; }
};

struct FakeLoader : IRaceLevelLoader {
  int reloads = 0, nexts = 0, lastRestart = 0;
  std::function<void()> onLoad;  // a load disposes the old scope
  engine::Task<> ReloadLevel(int restart) override {
    ++reloads;
    lastRestart = restart;
    // Runs before the task completes, so code awaiting the load finds the old scope already
    // disposed when it resumes.
    if (onLoad) onLoad();
    co_return;
  }
  engine::Task<> LoadNextLevel() override {
    ++nexts;
    if (onLoad) onLoad();
    co_return;
  }
  // The fake loader has no context to offer; the fixture passes its own to StartRace.
  const RaceLevelContext* CurrentLevelContext() const override { return nullptr; }
};

struct FakeProps : IRacePropSpawner {
  bool available = true;
  std::vector<std::pair<RacePropKind, int>> spawned;
  // One switch answers for all kinds of prop.
  bool HasProp(RacePropKind) const override { return available; }
  engine::Task<> SpawnProp(RacePropKind kind, const RacePoint&, int index) override {
    // The point is dropped, so tests can check which prop was asked for and its index, but not
    // where it went.
    spawned.emplace_back(kind, index);
    co_return;
  }
};

struct FakeScene : IRaceSceneHooks {
  // Every call in order, so the last entry is the present setting.
  std::vector<bool> rainLens;
  bool vehiclesSpawned = false, levelReady = false;
  int overriders = 0, reapplies = 0, releases = 0;
  // Leaves no trace, so weather cannot be checked through this fake.
  void ApplyWeather(const RaceLevelData&) override {}
  void SetRainLens(bool on) override { rainLens.push_back(on); }
  void ApplyLevelOverriders() override { ++overriders; }
  void ReapplyControllerType() override { ++reapplies; }
  // Each call replaces both flags; only the last pair can be read.
  void SetLevelReady(bool spawned, bool ready) override {
    vehiclesSpawned = spawned;
    levelReady = ready;
  }
  void ReleaseLevelAssets() override { ++releases; }
};

struct FakeTraffic : IRaceTrafficSpawner {
  int created = 0, destroyed = 0;
  engine::Task<> CreateAndInitialize(const RaceLevelContext&) override {
    ++created;
    co_return;
  }
  void Destroy() override { ++destroyed; }
};

struct RecordedEvent {
  std::string name;
  services::analytics::EventParameters parameters;
  [[nodiscard]] std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    // Keys follow the iteration order of the parameters.
    for (const auto& p : parameters) keys.push_back(p.first);
    return keys;
  }
  // Tells two cases apart: an absent key gives "<missing>", while a present value without text
  // gives an empty string.
  [[nodiscard]] std::string Text(const std::string& key) const {
    for (const auto& p : parameters)
      if (p.first == key) return p.second.ValueText().value_or("");
    return "<missing>";
  }
};

// The base is a parameter because the analytics hub and the attribution service share the same
// logger and report calls.
template <class Base>
struct FakeReporter : Base {
  foundation::utilities::InfoLogger logger{"FakeReporter", "white", false};
  std::vector<RecordedEvent> events;
  const foundation::utilities::InfoLogger& Logger() const override { return logger; }
  void ReportEvent(const std::string& name) override { events.push_back({name, {}}); }
  void ReportEvent(const std::string& name, services::analytics::EventParameters* p) override {
    // Stores a copy made at the time of the call. A null pointer is recorded as an event with no
    // parameters, just like the overload above.
    events.push_back({name, p ? *p : services::analytics::EventParameters{}});
  }
  // Returns the first event of that name, or null. The pointer leads into the vector, so a later
  // report may invalidate it.
  [[nodiscard]] const RecordedEvent* Find(const std::string& name) const {
    for (const auto& e : events)
      if (e.name == name) return &e;
    return nullptr;
  }
  [[nodiscard]] int Count(const std::string& name) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.name == name; }));
  }
};

struct FakeAnalytics : FakeReporter<services::analytics::IAnalyticsHub> {
  // Ready from the start, so no test has to run InitializeAsync first.
  bool IsReady() const override { return true; }
  engine::Task<> InitializeAsync() override { co_return; }
  void SetUserProperty(const std::string&, const std::string&) override {}
};
using FakeAttribution = FakeReporter<services::analytics::IAttributionService>;

struct FakeAds : services::ads::IAdService {
  // The outcome of each rewarded ad; set to false, it plays a viewer who did not earn the reward.
  bool earn = true;
  int rewardedShown = 0;
  std::string lastPlacement;
  // The handler is dropped, so no ad event ever arrives; the outcome comes only through the
  // returned task.
  std::uint64_t SubscribeAdFinished(services::ads::AdEventHandler) override { return 0; }
  void UnsubscribeAdFinished(std::uint64_t) override {}
  std::uint64_t SubscribeRevenuePaid(services::ads::AdEventHandler) override { return 0; }
  void UnsubscribeRevenuePaid(std::uint64_t) override {}
  bool IsInitialized() const override { return true; }
  bool IsInitializing() const override { return false; }
  void Initialize() override {}
  engine::Task<bool> ShowRewardedAsync(const std::string& placement, const std::string&) override {
    ++rewardedShown;
    lastPlacement = placement;
    co_return earn;
  }
  // Reports false and records nothing.
  engine::Task<bool> ShowInterstitialAsync(const std::string&) override { co_return false; }
};

}  // namespace race::testing
