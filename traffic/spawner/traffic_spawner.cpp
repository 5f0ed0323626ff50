/*
 * Keeps a wanted number of cars on the lanes around the player. Initialize loads the models and
 * fills four lists that share the road's index: its data, its movement, a checked reference to
 * that movement and a working list of its cars. StartSpawning sets the movements up and runs the
 * first pass, and Update repeats the pass on a timer. A pass first gives back cars that are too
 * far away or off their lane, then places new ones at an offset ahead of the player. A car belongs
 * to the source and is lent to a movement's slot until a despawn or Clear gives it back.
 */
#include "traffic/spawner/traffic_spawner.h"

#include <algorithm>
#include <random>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "foundation/utilities/weighted_random_picker.h"
#include "traffic/roads/waypoint_config.h"
#include "traffic/vehicles/advanced_traffic_vehicle_provider.h"

namespace traffic::spawner {

using engine::Vector3;
using roads::LaneData;
using vehicles::TrafficVehicle;

namespace {
// Half a car's length: a new car stands at least this clear of the end of a car the line
// check cannot see, so the two do not overlap.
constexpr float kPlacementClearance = 2.2f;

int RandomIntInclusive(int min, int max) {
  // The distribution requires min <= max, so a range entered the wrong way round is swapped.
  if (max < min) std::swap(min, max);
  // Used only when there is no current world; its fixed seed gives the same sequence in each run.
  static std::mt19937 fallback{12345};
  std::mt19937& rng = engine::World::HasCurrent() ? engine::World::Current().Random() : fallback;
  std::uniform_int_distribution<int> d(min, max);
  return d(rng);
}
}  // namespace

TrafficSpawner::~TrafficSpawner() = default;

// Needs a config, which Initialize sets and Clear drops, so it may be called only between the two.
const roads::TrafficSystemConfig& TrafficSpawner::Config() const { return *config; }

// A coroutine that suspends twice. The context is taken by value so that it lives in the coroutine
// across both waits. The initialised flag is set at the very end, so each early exit leaves a
// spawner that StartSpawning and RunSpawnPass ignore.
engine::Task<> TrafficSpawner::Initialize(TrafficSpawnerContext context) {
  if (!context.mainRoadLoaded) {
    engine::Debug::LogError("Invalid road data", this);
    co_return;
  }
  if (context.trafficRoads.empty()) co_return;
  referenceDirection = context.playerStartDirection;
  placementBlockMask = engine::LayerMask::GetMask({"TrafficVehicle", "PlayerVehicle"});
  vehicleSource = context.vehicleSource ? std::move(context.vehicleSource)
                                        : std::make_unique<vehicles::AdvancedTrafficVehicleProvider>();
  config = roads::TrafficSystemConfig::Instance();
  if (!config) {
    engine::Debug::LogError(engine::LogTag{"TrafficSpawner"}, "TrafficSystemConfig is missing; its defaults are used",
                            this);
    _fallbackConfig = std::make_unique<roads::TrafficSystemConfig>();
    config = _fallbackConfig.get();
  }
  maxVehicleCount = config->_maxTrafficVehicleCount;
  playerPath = context.playerPath;
  if (!playerPath) {
    engine::Debug::LogError("VehiclePathBehaviour component not found on vehicle", this);
    co_return;
  }
  if (playerPath->TrafficSegmentTrackerCount() <= 0) {
    engine::Debug::LogError("VehiclePathBehaviour.trafficSegmentData is null or empty", this);
    co_return;
  }
  // The spawner may be destroyed while the models load; the handle tells.
  engine::Ref<TrafficSpawner> self(this);
  // Kept to compare after each wait: Clear or another Initialize in the meantime leaves a
  // different pointer in vehicleSource.
  vehicles::ITrafficVehicleSource* source = vehicleSource.get();
  co_await source->LoadTrafficVehicleData(context.mapTrafficData, context.levelScopeObject);
  // The reference is tested first, because a destroyed spawner's members must not be read. A
  // changed source means this initialisation has been overtaken and must not add roads.
  if (!self || vehicleSource.get() != source) co_return;

  const auto* levelData = context.levelTrafficData;
  for (std::size_t i = 0; i < context.trafficRoads.size(); ++i) {
    const int r = static_cast<int>(i);
    const roads::RoadData* road = context.trafficRoads[i];
    const roads::TrafficRoadLevelData* record =
        (levelData && i < levelData->trafficRoads.size() && levelData->trafficRoads[i]) ? &*levelData->trafficRoads[i]
                                                                                        : nullptr;
    RuntimeTrafficRoadData runtime;
    runtime.roadData = road;
    runtime.roadIndex = r;
    movement::TrafficRoadMovement* movement = nullptr;
    // Lanes are matched to records by index, so one record for two lanes would read past the end.
    // Records beyond the lane count are simply not used.
    if (road && record && static_cast<int>(record->lanes.size()) < road->lanes.size()) {
      engine::Debug::LogError(engine::LogTag{"TrafficSpawner"},
                              fmt::format("traffic road {0} ({1}) has {2} lane records for {3} lanes; "
                                          "it gets no traffic",
                                          r, road->Name(), record->lanes.size(), road->lanes.size()),
                              this);
      record = nullptr;
    }
    if (road && record) {
      auto* go = engine::GameObject::Create("Movement - " + road->Name(), GetTransform());
      movement = go->AddComponent<movement::TrafficRoadMovement>();
      _movementObjects.emplace_back(go);
      for (int j = 0; j < road->lanes.size(); ++j) {
        const auto& laneLevel = record->lanes[static_cast<std::size_t>(j)];
        RuntimeLaneData lane;
        lane.laneData = &road->lanes[j];
        lane.laneIndex = j;
        lane.direction = road->lanes[j].direction;
        lane.laneLevelData = &laneLevel;
        lane.laneSpeed = laneLevel.laneSpeed;
        for (const auto& p : laneLevel.permittedTrafficVehicleTypes)
          lane.totalChanceForSpawnVehicles += p.chanceOfSpawning;
        BuildSpawnTable(laneLevel, lane);
        // A copy, so the pruning below leaves the level data as it was.
        lane.permittedTrafficVehicleTypes = laneLevel.permittedTrafficVehicleTypes;
        auto& permitted = lane.permittedTrafficVehicleTypes;
        // Runs from the end because an erase shifts the later entries down: going backwards, those
        // have already been looked at.
        for (int e = static_cast<int>(permitted.size()) - 1; e >= 0; --e) {
          const int id = permitted[static_cast<std::size_t>(e)].vehicleType.Id();
          const bool loaded = std::any_of(lane.spawnableVehicles.begin(), lane.spawnableVehicles.end(),
                                          [id](const auto* d) { return d->VehicleType().Id() == id; });
          if (!loaded) permitted.erase(permitted.begin() + e);
        }
        runtime._lanesData.push_back(std::move(lane));
      }
    }
    // Pushed even when null, along with the other three lists. A road without traffic keeps its
    // place, so road 1 stays at index 1 when road 0 failed to load.
    roadMovements.push_back(movement);
    _movementRefs.emplace_back(movement);
    activeVehicles.emplace_back();
    runtimeRoads.push_back(std::move(runtime));
  }
  co_await source->LoadVehiclesForPool();
  // The second wait needs the same check as the first.
  if (!self || vehicleSource.get() != source) co_return;
  isInitialized = true;
}

// Builds two parallel lists, the models and their running weights. Each model gets the full chance
// of its type: an entry of 30 with two models and one of 10 with one model give 30, 60, 70. A type
// that is listed twice adds its models twice. SelectRandomVehicleType searches the weights, which
// relies on them not falling.
void TrafficSpawner::BuildSpawnTable(const roads::TrafficLaneLevelData& laneLevel, RuntimeLaneData& lane) const {
  float sum = 0;
  for (const auto& entry : laneLevel.permittedTrafficVehicleTypes) {
    for (const auto* model : vehicleSource->LoadedVehicleData()) {
      if (!model || model->VehicleType().Id() != entry.vehicleType.Id()) continue;
      sum += entry.chanceOfSpawning;
      lane.spawnableVehicles.push_back(model);
      lane.cumulativeWeightsForSpawn.push_back(sum);
    }
  }
}

void TrafficSpawner::StartSpawning() {
  if (!isInitialized || runtimeRoads.empty()) return;
  for (std::size_t i = 0; i < roadMovements.size(); ++i) {
    // The checked reference is null both for a road that never got a movement and for a movement
    // destroyed since; the plain pointer cannot tell the latter.
    if (!_movementRefs[i]) continue;
    roadMovements[i]->Setup(runtimeRoads[i].roadData, static_cast<int>(i), config->_maxTrafficVehicleCount,
                            referenceDirection);
  }
  isSpawning = true;
  // The first pass runs at once instead of after a full period.
  RunSpawnPass();
}

void TrafficSpawner::Update() { TickSpawnTimer(); }

void TrafficSpawner::TickSpawnTimer() {
  if (!isSpawning) return;
  spawnTimer += engine::Time::DeltaTime();
  if (spawnTimer >= config->_spawnCheckPeriodTime) {
    // Set to zero, not reduced by the period, so a long frame leads to one pass and not to several
    // in a row.
    spawnTimer = 0;
    RunSpawnPass();
  }
}

void TrafficSpawner::RunSpawnPass() {
  if (!isInitialized || !playerPath) return;
  // Points into the config, at the initial offset for the first pass and at the regular one
  // afterwards. FindSpawnStartWaypoint reads it, so it must be set before any road is updated.
  currentSpawnOffset = firstPassDone ? &config->_spawnOffsetDistance : &config->_initialSpawnOffsetDistance;
  // There may be more trackers than roads; UpdateRoad ignores an index that has no road.
  const int trackers = playerPath->TrafficSegmentTrackerCount();
  for (int i = 0; i < trackers; ++i) UpdateRoad(i);
  firstPassDone = true;
}

// Gives the sign that turns "ahead of the player" into waypoint indices. With 30 waypoints ahead,
// a lane running his way goes from 20 to 50, and one running against him from 379 to 349. Without
// a Forward or Backward reference, each lane counts upwards.
int TrafficSpawner::DirectionSign(const RuntimeLaneData& lane) const {
  if (referenceDirection != roads::LaneDirection::Forward && referenceDirection != roads::LaneDirection::Backward)
    return 1;
  return lane.direction == referenceDirection ? 1 : -1;
}

// One pass over one road, in an order that matters: collect the cars, refresh the player's
// waypoint on the lanes, despawn, collect again, and only then spawn, so that freed slots and the
// reduced counts are what the spawning sees.
void TrafficSpawner::UpdateRoad(int r) {
  if (r < 0 || r >= static_cast<int>(_movementRefs.size()) || !_movementRefs[static_cast<std::size_t>(r)]) return;
  const roads::TrafficSegmentData* segment = playerPath->TrafficSegment(r);
  if (!segment) {
    engine::Debug::Log("currentSegment null", this);
    return;
  }
  auto& runtime = runtimeRoads[static_cast<std::size_t>(r)];
  movement::TrafficRoadMovement& movement = *roadMovements[static_cast<std::size_t>(r)];
  auto& active = activeVehicles[static_cast<std::size_t>(r)];
  int n = movement.CollectActiveVehicles(active);
  const int laneCount =
      std::min(static_cast<int>(segment->laneProperties.size()), static_cast<int>(runtime._lanesData.size()));
  // Done for the lanes before the first despawn, since both despawning and spawning measure from
  // this index.
  for (int k = 0; k < laneCount; ++k)
    runtime._lanesData[static_cast<std::size_t>(k)].localVehicleCurrentWaypointIndex =
        playerPath->TrafficWaypointIndex(r, k);
  bool removed = false;
  for (int k = 0; k < laneCount; ++k)
    removed |= DespawnLaneVehicles(k, *runtime._lanesData[static_cast<std::size_t>(k)].laneData, r, n);
  // Despawning leaves null gaps in the list; collecting again gives the list and its count anew.
  if (removed) n = movement.CollectActiveVehicles(active);
  runtime.totalSpawnedVehicleCount = 0;
  runtime.totalVehiclesNeedToSpawn = 0;
  for (int k = 0; k < laneCount; ++k) {
    const auto& props = segment->laneProperties[static_cast<std::size_t>(k)];
    // From here k is the position of the entry, and the lane is the one the entry names; the two
    // may differ.
    const int target = props.laneIndex;
    if (target < 0 || target >= static_cast<int>(runtime._lanesData.size())) {
      // Passes repeat, so a bad entry is remembered by its address and reported once.
      if (std::find(_reportedBadLanes.begin(), _reportedBadLanes.end(), &props) == _reportedBadLanes.end()) {
        _reportedBadLanes.push_back(&props);
        engine::Debug::LogError(engine::LogTag{"TrafficSpawner"},
                                fmt::format("traffic road {0} ({1}): segment entry {2} names lane {3}, "
                                            "but the road has {4} lanes; that entry spawns nothing",
                                            r, runtime.roadData ? runtime.roadData->Name() : std::string(), k, target,
                                            runtime._lanesData.size()),
                                this);
      }
      continue;
    }
    auto& lane = runtime._lanesData[static_cast<std::size_t>(target)];
    lane.vehiclesNeedToSpawned = props.trafficDensity;
    SpawnLaneVehicles(r, props, n);
    runtime.totalSpawnedVehicleCount += lane.vehiclesSpawned;
    runtime.totalVehiclesNeedToSpawn += lane.vehiclesNeedToSpawned;
  }
}

// Gives back the cars of lane k that no longer belong near the player and returns whether there
// were any. With the player at 20, 10 waypoints back and 135 forward, the thresholds are 10 and
// 155; on a lane running against him at 379 they are 389 and 244.
bool TrafficSpawner::DespawnLaneVehicles(int k, const LaneData& lane, int r, int n) {
  auto& runtime = runtimeRoads[static_cast<std::size_t>(r)];
  const auto& laneRuntime = runtime._lanesData[static_cast<std::size_t>(k)];
  const int s = DirectionSign(laneRuntime);
  const int p = laneRuntime.localVehicleCurrentWaypointIndex;
  const Vector3 P = playerPath->PathPosition();
  // The sign of a configured distance is dropped, as the direction comes from s alone.
  const int B = std::abs(config->_despawnBackDistance.WaypointCount());
  const int F = std::abs(config->_despawnForwardDistance.WaypointCount());
  const float backMeters = config->_despawnBackDistance.Meters();
  const int back = p - s * B;
  // A negative spline index means that the threshold lies on no piece of the lane, which turns its
  // rule off: with the player at 5 and 10 waypoints back, the threshold is -5 and no car counts as
  // left behind.
  const int backSpline = lane.GetSplineIndexOfWaypoint(back);
  const int fwd = p + s * F;
  const int fwdSpline = lane.GetSplineIndexOfWaypoint(fwd);
  auto& active = activeVehicles[static_cast<std::size_t>(r)];
  movement::TrafficRoadMovement& movement = *roadMovements[static_cast<std::size_t>(r)];
  bool removed = false;
  for (int i = 0; i < n; ++i) {
    TrafficVehicle* v = active[static_cast<std::size_t>(i)];
    if (!v || v->laneIndex != k) continue;
    const int w = v->currentWaypointIndex;
    const int vs = lane.GetSplineIndexOfWaypoint(w);
    int code = -1;
    // Comes first, because a car that is on no piece or has no next waypoint goes wherever it
    // stands.
    if (vs < 0 || v->nextWaypointIndex < 0) {
      code = 0;
    } else if (backSpline >= 0 && (s == 1 ? w < back : w > back) &&
               engine::Vec3::Distance(v->GetTransform()->Position(), P) >= backMeters) {
      code = 1;
    } else if (fwdSpline >= 0 && (s == 1 ? w > fwd : w < fwd)) {
      code = 2;
    }
    if (code < 0) continue;
    // Logged while the car still holds its lane and slot values, before it is given back.
    LogDespawn(*v, code, p, back, backSpline, fwd, fwdSpline, vs);
    // Read before the return, after which the car is the source's to change.
    const int slot = v->vehicleIndex;
    vehicleSource->ReturnVehicle(v);
    movement.FreeSlot(slot);
    // The count n stays as it is during the loop, so the entry is blanked and the null checks here
    // and for later lanes skip it.
    active[static_cast<std::size_t>(i)] = nullptr;
    ++_despawnedCount;
    removed = true;
  }
  return removed;
}

// Tops one lane up to its density, with at most one attempt for each missing car. What it cannot
// place now is left to a later pass.
void TrafficSpawner::SpawnLaneVehicles(int r, const roads::LaneSpecificSegmentProperties& props, int n) {
  auto& runtime = runtimeRoads[static_cast<std::size_t>(r)];
  const int k = props.laneIndex;
  auto& lane = runtime._lanesData[static_cast<std::size_t>(k)];
  const auto& active = activeVehicles[static_cast<std::size_t>(r)];
  lane.vehiclesSpawned = 0;
  // Counts the cars already on the lane, so vehiclesSpawned means cars present and not cars added
  // in this pass.
  for (int i = 0; i < n; ++i)
    if (active[static_cast<std::size_t>(i)] && active[static_cast<std::size_t>(i)]->laneIndex == k)
      ++lane.vehiclesSpawned;
  const int p = lane.localVehicleCurrentWaypointIndex;
  movement::TrafficRoadMovement& movement = *roadMovements[static_cast<std::size_t>(r)];
  // The limit holds for each road by itself, not for the sum of the roads.
  if (movement.ActiveVehicleCount() >= maxVehicleCount) {
    engine::Debug::LogError(
        fmt::format("Max vehicle spawned count({0}) reached! No vehicles will be spawned", maxVehicleCount), this);
    return;
  }
  if (lane.vehiclesSpawned >= lane.vehiclesNeedToSpawned) return;
  engine::Vector2Int range(0, 0);
  if (!FindSpawnStartWaypoint(*lane.laneData, r, k, p, range)) return;
  // Passed by reference from one attempt to the next, so each car starts where the last stretch
  // ended.
  int cursor = range.x;
  const int missing = lane.vehiclesNeedToSpawned - lane.vehiclesSpawned;
  for (int i = 0; i < missing; ++i) {
    const roads::TrafficVehicleData* d = SelectRandomVehicleType(r, k);
    if (!d) {
      engine::Debug::LogError(
          fmt::format("Random vehicle not found to spawn. trafficRoadIndex: {0} laneIndex: {1}", r, k), this);
      // Goes on to the next missing car, so each one is logged.
      continue;
    }
    if (PlaceVehicles(i == 0, k, r, *lane.laneData, props, range, d, cursor)) {
      // A negative cursor says that the range is used up. After a blocked stretch the cursor is
      // still valid, and the next attempt carries on beyond the obstacle.
      ++lane.vehiclesSpawned;
    } else if (cursor < 0) {
      break;
    }
  }
}

const roads::TrafficVehicleData* TrafficSpawner::SelectRandomVehicleType(int r, int k) {
  const auto& lane = runtimeRoads[static_cast<std::size_t>(r)]._lanesData[static_cast<std::size_t>(k)];
  if (lane.spawnableVehicles.empty()) {
    engine::Debug::LogError("Failed to select a random TrafficVehicle.", this);
    return nullptr;
  }
  const float u = foundation::utilities::RandomRangeInclusive(0.0f, lane.cumulativeWeightsForSpawn.back());
  // Finds the first running weight not below the draw. With 50, 75, 100 a draw of 60 picks the
  // second model, and a draw of exactly 50 still picks the first.
  auto it = std::lower_bound(lane.cumulativeWeightsForSpawn.begin(), lane.cumulativeWeightsForSpawn.end(), u);
  auto index = static_cast<std::size_t>(it - lane.cumulativeWeightsForSpawn.begin());
  // Keeps a draw above the last weight from indexing past the end.
  if (index >= lane.spawnableVehicles.size()) index = lane.spawnableVehicles.size() - 1;
  return lane.spawnableVehicles[index];
}

// Sets range to the first waypoint to try and the one to stop at, or returns false when the lane
// offers no start. The range is zeroed first, so a refusal leaves (0, 0).
bool TrafficSpawner::FindSpawnStartWaypoint(const LaneData& lane, int r, int k, int p, engine::Vector2Int& range) {
  range = engine::Vector2Int(0, 0);
  const auto& laneRuntime = runtimeRoads[static_cast<std::size_t>(r)]._lanesData[static_cast<std::size_t>(k)];
  const int curSpline = lane.GetSplineIndexOfWaypoint(p);
  const int s = DirectionSign(laneRuntime);
  int h = p + s * currentSpawnOffset->WaypointCount();
  int startSpline = lane.GetSplineIndexOfWaypoint(h);
  // Captures by reference, so it prints the start as it stands at the time, before or after the
  // pull-back below.
  const auto LogNoStart = [&] {
    if (debugMode)
      engine::Debug::LogError(fmt::format("roadIndex: {0}\nlaneIndex: {1}\nspawnWaypStartIndex: {2}\ncurrWaypSpline: "
                                          "{3}\nspawnWaypStartSpline: {4}",
                                          r, k, h, curSpline, startSpline),
                              this);
  };
  if (startSpline < 0) {
    LogNoStart();
    return false;
  }
  const int q = lane.splineIndexes[static_cast<std::size_t>(startSpline)].x;
  if (p == q) {
    // The player has not entered the piece yet: pull the start back by the distance still to go.
    const float D = engine::Vec3::Distance(playerPath->PathPosition(), lane.laneWaypoints[static_cast<std::size_t>(q)]);
    // Truncated to whole waypoints: 25 m at a spacing of 2 m is 12, so a start of 50 moves back to
    // 38.
    const int c = static_cast<int>(D / roads::WaypointConfig::StepSize());
    const int before = h;
    h -= s * c;
    // The pull-back must not go past the first waypoint of the piece.
    if (s == 1 && h < q) h = q;
    const int splineBefore = startSpline;
    // The start has moved, so its piece is looked up again and may now be none; the next check
    // relies on that.
    startSpline = lane.GetSplineIndexOfWaypoint(h);
    if (debugMode)
      engine::Debug::Log(
          fmt::format("roadIndex: {0}\nlaneIndex: {1}\nwrapOperator: {2}\nlocalVehicleCurrentWaypointIndex: "
                      "{3}\nwayIndex: {4}\ndistance: {5}\nwayCount: {6}\nspawnWaypStartIndexBefore: "
                      "{7}\nspawnWaypStartIndexAfter: {8}\nspawnWaypStartSplineBefore: {9}\n"
                      "spawnWaypStartSpline: {10}",
                      r, k, s, p, q, D, c, before, h, splineBefore, startSpline),
          this);
  }
  // Refuses when the player or the start is on no piece, or when the start is on a lower-numbered
  // piece than the player.
  if (curSpline < 0 || startSpline < 0 || startSpline < curSpline) {
    LogNoStart();
    return false;
  }
  const int o = h + s * config->_spawnRandomRange.WaypointCount();
  // Held within the lane: on a lane of 400 waypoints, a start of 380 with a random range of 60
  // ends at 399, not at 440.
  const int t = o < 0 ? 0 : std::min(o, lane.WaypointCount() - 1);
  const float R = currentSpawnOffset->Meters() + config->_spawnRandomRange.Meters();
  int y = t;
  if (t >= h) {
    const Vector3 P = playerPath->PathPosition();
    // Searches from the far end for the last waypoint within R metres of the player in a straight
    // line. If none is close enough, t stays the end. The search runs only when the end is not
    // below the start.
    for (int j = t; j >= h; --j) {
      if (engine::Vec3::Distance(lane.laneWaypoints[static_cast<std::size_t>(j)], P) <= R) {
        y = j;
        break;
      }
    }
  }
  range = engine::Vector2Int(h, y);
  if (debugMode)
    engine::Debug::Log(fmt::format("roadIndex: {0}\nlaneIndex: {1}\nspawnWaypStartIndex: {2}\ncurrWaypSpline: {3}\n"
                                   "spawnWaypStartSpline: {4}\nrange: [{5}, {6}]",
                                   r, k, h, curSpline, startSpline, range.x, range.y),
                       this);
  return true;
}

// Walks from the cursor towards the end of the range until it has passed a full gap of clear
// waypoints, then puts the car midway: from 52 with a gap of 8 it reaches 60 and the car stands at
// 56. Null means that no car was placed, and the cursor tells why: it has moved on after an
// obstacle or a failed placement, is unchanged at the end of the range, or is -1 when the range
// ran out.
TrafficVehicle* TrafficSpawner::PlaceVehicles(bool first, int k, int r, const LaneData& lane,
                                              const roads::LaneSpecificSegmentProperties& props,
                                              engine::Vector2Int range, const roads::TrafficVehicleData* data,
                                              int& cursor) {
  const int y = range.y;
  const int gap = RandomIntInclusive(props.spawnDistanceMin.WaypointCount(), props.spawnDistanceMax.WaypointCount());
  if (first) {
    // The first car starts two waypoints further in, unless the range is too short for that.
    if (cursor < y && cursor + 2 < y) cursor += 2;
    else if (cursor > y && cursor - 2 > y) cursor -= 2;
  }
  if (cursor == y) return nullptr;
  const int step = cursor < y ? 1 : -1;
  const int c0 = cursor;
  // At least one step, so a gap of zero or less still moves the cursor on.
  int left = std::max(gap, 1);
  const int count = lane.WaypointCount();
  movement::TrafficRoadMovement& movement = *roadMovements[static_cast<std::size_t>(r)];
  for (int j = c0; j != y; j += step) {
    const int next = j + step;
    // Leaves the loop before the lane's waypoints are read out of bounds, and so ends at the -1
    // below.
    if (j < 0 || j >= count || next < 0 || next >= count) break;
    const Vector3 up(0, 0.5f, 0);
    engine::physics::RaycastHit hit;
    const Vector3 from = lane.laneWaypoints[static_cast<std::size_t>(next)];
    const Vector3 to = lane.laneWaypoints[static_cast<std::size_t>(j)];
    // Cars far from every racer have no body in the physics scene for the line check to meet:
    // the road's slots are asked too.
    if (engine::physics::Physics::Linecast(from + up, to + up, hit, placementBlockMask) ||
        movement.UnseenCarNear(k, from, to, kPlacementClearance)) {
      // The clear stretch is lost: the next attempt starts past this obstacle and counts a whole
      // gap again.
      cursor = next;
      return nullptr;
    }
    if (--left > 0) continue;
    // Moved before the checks below, so a failed placement does not try the same stretch again.
    cursor = next;
    // Only take a car once it has somewhere to go: a car taken for a full road would never
    // be put back.
    if (!movement.HasFreeSlot()) return nullptr;
    TrafficVehicle* vehicle = vehicleSource->GetVehicle(data);
    if (!vehicle) return nullptr;
    const int laneSpeed = runtimeRoads[static_cast<std::size_t>(r)]._lanesData[static_cast<std::size_t>(k)].laneSpeed;
    if (!movement.AddVehicle(vehicle, k, (c0 + next) / 2, static_cast<float>(laneSpeed))) {
      // The movement refused the car, so it goes straight back; otherwise no list would hold it
      // and Clear could not return it.
      vehicleSource->ReturnVehicle(vehicle);
      return nullptr;
    }
    ++_spawnedCount;
    return vehicle;
  }
  // The range ended before a full gap was clear, so the caller stops trying on this lane for this
  // pass.
  cursor = -1;
  return nullptr;
}

// The codes are 0 for a car off its lane or without a next waypoint, 1 for one left behind and 2
// for one too far ahead.
void TrafficSpawner::LogDespawn(const TrafficVehicle& v, int code, int p, int back, int backSpline, int forward,
                                int forwardSpline, int vehicleSpline) const {
  if (!debugMode) return;
  engine::Debug::Log(
      fmt::format("vehicle: {0}, despawnCode: {1}, localVehicleCurrentWaypointIndex: {2}, "
                  "backDespawnThreshold: {3}, backDespawnThresholdSpline: {4}, forwardDespawnThreshold: "
                  "{5}, forwardDespawnThresholdSpline: {6}, vehicleSpline: {7}, isFollowingRoad: {8}, "
                  "currentWaypointIndex: {9}, nextWaypointIndex: {10}, laneIndex: {11}, vehicleIndex: {12}",
                  v.GetGameObject()->Name(), code, p, back, backSpline, forward, forwardSpline, vehicleSpline,
                  v.isFollowingRoad, v.currentWaypointIndex, v.nextWaypointIndex, v.laneIndex, v.vehicleIndex),
      this);
}

int TrafficSpawner::ActiveVehicleCount() const {
  int n = 0;
  for (const auto& m : _movementRefs)
    if (m) n += m->ActiveVehicleCount();
  return n;
}

// Gives back what the spawner holds, in order: stop the passes, return the cars, end the source,
// destroy the movements, empty the lists. A second call finds empty lists and no source, and
// changes nothing more.
void TrafficSpawner::Clear() {
  isInitialized = false;
  isSpawning = false;
  spawnTimer = 0;
  // Every car still on a road goes back to its pool before the pools end.
  for (std::size_t r = 0; r < _movementRefs.size(); ++r) {
    movement::TrafficRoadMovement* movement = _movementRefs[r].Get();
    if (!movement || !movement->IsInitialized() || !vehicleSource) continue;
    std::vector<TrafficVehicle*>& active = activeVehicles[r];
    const int n = movement->CollectActiveVehicles(active);
    for (int i = 0; i < n; ++i) {
      TrafficVehicle* v = active[static_cast<std::size_t>(i)];
      if (!v) continue;
      const int slot = v->vehicleIndex;
      vehicleSource->ReturnVehicle(v);
      movement->FreeSlot(slot);
    }
  }
  if (vehicleSource) {
    vehicleSource->SetReleased(true);
    // This also stops an Initialize that is still waiting, as it finds another pointer here when
    // it resumes.
    vehicleSource.reset();
  }
  for (auto& go : _movementObjects)
    if (auto* g = go.Get()) engine::Object::Destroy(g);
  _movementObjects.clear();
  _movementRefs.clear();
  roadMovements.clear();
  runtimeRoads.clear();
  activeVehicles.clear();
  _reportedBadLanes.clear();
  // It may still point into the config that is dropped next, so it is moved to a member of the
  // spawner itself.
  currentSpawnOffset = &_noOffset;
  config = nullptr;
}

void TrafficSpawner::OnDestroyed() {
  Component::OnDestroyed();
  // Skipped when Clear has already run, or when nothing was ever set up.
  if (vehicleSource || !roadMovements.empty()) Clear();
}

}  // namespace traffic::spawner
