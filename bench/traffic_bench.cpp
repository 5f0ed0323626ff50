// Traffic costs: the movement job over a road's slots (inline against parallel, hot and after
// an idle gap), a race's fixed step with and without 200 traffic cars, and the heap
// allocations of steady frames while traffic spawns and despawns around a moving player.
#include <benchmark/benchmark.h>

#include <algorithm>

#include <chrono>
#include <cstdlib>
#include <string>
#include <memory>
#include <thread>
#include <vector>

#include "bench/bench_content.h"
#include "bench/bench_lanes.h"
#include "bench/bench_road.h"
#include "engine/alloccount/alloc_counter.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/jobs/job_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "foundation/pooling/independent_pool_manager.h"
#include "traffic/roads/traffic_system_config.h"
#include "traffic/roads/waypoint_config.h"
#include "traffic/movement/adaptive_job_mode.h"
#include "traffic/movement/traffic_movement_job.h"
#include "traffic/movement/traffic_road_movement.h"
#include "traffic/roads/road_data.h"
#include "traffic/roads/types.h"
#include "traffic/spawner/traffic_spawner.h"
#include "traffic/vehicles/traffic_vehicle.h"
#include "traffic/vehicles/traffic_vehicle_sensor_behaviour.h"
#include "traffic/vehicles/traffic_vehicle_suspension_behaviour.h"
#include "traffic/vehicles/types.h"

namespace {
using namespace engine;
using namespace engine::physics;
using traffic::movement::TrafficMovementJob;
using traffic::roads::LaneDirection;
using traffic::vehicles::TrafficVehicle;
using traffic::vehicles::TrafficVehicleInput;

// Used as the job's deltaTime, as the worlds' fixedDeltaTime and as the length passed to Step, so
// a frame and a fixed step last the same 0.02 s, 50 to the second.
constexpr float kStep = 0.02f;
using bench::kLaneWidth;

// ---- The job alone ----

struct JobArrays {
  // The job gets raw pointers into this object's own vectors and laneStart. After construction the
  // vectors must not grow, and a copied or moved JobArrays would carry a job that still points at
  // the first one's laneStart.
  explicit JobArrays(int slots)
      : lanes(slots, 0),
        waypoints(slots, 0),
        positions(slots),
        maxSpeeds(slots, 25.0f),
        speeds(slots, 10.0f),
        forwards(slots, Vector3(0, 0, 1)),
        inputs(slots, {1, 0}) {
    // Waypoints 2 m apart along +Z. The table is filled before table.data() is taken below,
    // because growth may move its storage.
    for (int i = 0; i < 2000; ++i) table.emplace_back(0, 0, 2.0f * i);
    for (int i = 0; i < slots; ++i) {
      // Wrapping at 1900 of the 2000 waypoints leaves at least 100 ahead of each slot. Slot 1901
      // gets waypoint 1 and stands at z = 2.3, 0.3 m past it; with 10000 slots several share a
      // place.
      waypoints[static_cast<std::size_t>(i)] = i % 1900;
      positions[static_cast<std::size_t>(i)] = Vector3(0, 0, 2.0f * (i % 1900) + 0.3f);
    }
    job.allWaypointPositions = table.data();
    job.totalWaypointCount = static_cast<int>(table.size());
    // A single int serves as the array of lane starts, which is enough because the entries of
    // lanes are all 0.
    job.laneStartIndexes = &laneStart;
    job.currentLaneIndexes = lanes.data();
    job.currentWaypointIndex = waypoints.data();
    job.vehiclePositions = positions.data();
    job.vehicleMaxSpeeds = maxSpeeds.data();
    job.vehicleCurrentSpeeds = speeds.data();
    job.vehicleForwardVectors = forwards.data();
    job.trafficVehicleInputs = inputs.data();
    job.deltaTime = kStep;
  }
  std::vector<Vector3> table;
  int laneStart = 0;
  std::vector<int> lanes, waypoints;
  std::vector<Vector3> positions;
  std::vector<float> maxSpeeds, speeds;
  std::vector<Vector3> forwards;
  std::vector<TrafficVehicleInput> inputs;
  TrafficMovementJob job;
};

// Args: slots, form (0 inline, 1 the job system's threshold alone, 2 as the road movement runs
// it: the threshold and what each form has cost lately), idle gap (0 hot, 1 20 ms before each).
void BM_MovementJob(benchmark::State& state) {
  const int slots = static_cast<int>(state.range(0));
  const int form = static_cast<int>(state.range(1));
  const bool idle = state.range(2) != 0;
  JobArrays a(slots);
  // Lives across the iterations, so what Record stores can shape later choices. Forms 0 and 1
  // never consult it.
  traffic::movement::AdaptiveJobMode adaptive;
  long long parallelRuns = 0;
  for (auto _ : state) {
    // The pause keeps the 20 ms sleep out of the result; what remains is the job's cost when it
    // comes after a gap.
    if (idle) {
      state.PauseTiming();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      state.ResumeTiming();
    }
    const auto n = static_cast<std::size_t>(slots);
    const jobs::JobMode mode = form == 0 ? jobs::JobMode::Serial : form == 1 ? jobs::JobMode::Auto : adaptive.Next(n);
    const auto started = std::chrono::steady_clock::now();
    jobs::ScheduleParallelFor(a.job, n, 8, mode).Complete();
    // Feeds back the mode that was really run and its wall time in seconds, up to the return of
    // Complete. The clock is read in the other forms too, so they bear the same overhead.
    if (form == 2)
      adaptive.Record(mode, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    if (jobs::JobSystem::RunsParallel(n, mode)) ++parallelRuns;
    benchmark::DoNotOptimize(a.positions.data());
  }
  // A share from 0 to 1: 50 parallel runs in 200 iterations read as 0.25.
  state.counters["parallel share"] = static_cast<double>(parallelRuns) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MovementJob)->ArgsProduct({{100, 1000, 10000}, {0, 1, 2}, {0}})->Unit(benchmark::kMicrosecond);
// The count is fixed because the sleeps are not part of the measured time, by which the library
// would otherwise choose it. 200 iterations already sleep about 4 s for each combination.
BENCHMARK(BM_MovementJob)
    ->ArgsProduct({{100, 1000, 10000}, {0, 1, 2}, {1}})
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

// ---- A race's fixed step ----

// A traffic car as the content makes it: a box body with its sensor and suspension.
GameObject* MakeTrafficTemplate(bool withSensor = true) {
  traffic::vehicles::RegisterTrafficVehiclesTypes();
  GameObject* go = GameObject::Create("TrafficCar");
  // The number must match the layer that Race and BM_SteadyFrameAllocations name TrafficVehicle.
  go->SetLayer(10);
  // The centre is raised by half the 1.5 m height, so the box's underside lies at the object's
  // origin.
  go->AddComponent<BoxCollider>(Vector3(1.8f, 1.5f, 4.4f), Vector3(0, 0.75f, 0));
  auto* rb = go->AddComponent<Rigidbody>();
  rb->SetMass(1200);
  auto* car = go->AddComponent<TrafficVehicle>();
  car->vehicleRigidbody = rb;
  auto* behaviours = GameObject::Create("Behaviours", go->GetTransform());
  // Leaving the sensor out lets BM_RaceStep run the same traffic with and without it, so that the
  // difference is the sensors' cost.
  if (withSensor)
    GameObject::Create("Sensor", behaviours->GetTransform())
        ->AddComponent<traffic::vehicles::TrafficVehicleSensorBehaviour>();
  GameObject::Create("Suspension", behaviours->GetTransform())
      ->AddComponent<traffic::vehicles::TrafficVehicleSuspensionBehaviour>();
  return go;
}

// A complete race, built and run in by the constructor. The world is a member, so it already
// exists when the constructor's body starts creating objects.
struct Race {
  explicit Race(int trafficCount, bool sensors = true) {
    Debug::SetConsoleEnabled(false);
    Layers::SetName(8, "Road");
    Layers::SetName(9, "PlayerVehicle");
    Layers::SetName(10, "TrafficVehicle");
    // The traffic's own tuning (sensor length, waypoint spacing), as the game reads it.
    assets::Resources::SetRoot(bench::ContentDir("traffic_bench") + "/resources");
    traffic::roads::RegisterRoadsTypes();
    bench::RequireResources<traffic::roads::WaypointConfig, traffic::roads::TrafficSystemConfig>("traffic_bench");
    world.GetTime().fixedDeltaTime = kStep;
    bench::MakeMeshRoad(20000);
    // Two columns, rows 12 m apart; i / 2 is an integer division on purpose. Car 3 stands at x =
    // -2.5 lane widths, z = 12.
    for (int i = 0; i < 6; ++i) {
      GameObject* go = GameObject::Create(i == 0 ? "Player" : "Opponent");
      go->SetLayer(9);
      go->GetTransform()->SetPosition({-3.5f * kLaneWidth + (i % 2) * kLaneWidth, 0.2f, float(i / 2) * 12.0f});
      auto* car = go->AddComponent<vehiclekit::VehicleController>();
      car->Input().SetAutoSetInput(false);
      car->Input().SetThrottle(0.8f);
      cars.push_back(car);
    }
    road = std::make_unique<traffic::roads::RoadData>();
    road->SetName("Traffic");
    // Lane centres run from -1.5 to 3.5 lane widths, clear of the racers' columns at -3.5 and
    // -2.5.
    for (int l = 0; l < 6; ++l)
      road->AddLane(bench::StraightLane(-4 * kLaneWidth + (2 + l + 0.5f) * kLaneWidth, 10000));
    auto* movementObject = GameObject::Create("Movement - Traffic");
    movement = movementObject->AddComponent<traffic::movement::TrafficRoadMovement>();
    movement->SetObserver(cars[0]->GetTransform());
    // Room for at least 56 more than the cars added below: 200 cars give 256, 1000 give 1056.
    movement->Setup(road.get(), 0, std::max(256, trafficCount + 56), LaneDirection::Forward);
    GameObject* templ = MakeTrafficTemplate(sensors);
    // Switched off before it is copied, so the template itself takes no part in the race; each
    // copy is switched on in the loop.
    templ->SetActive(false);
    for (int i = 0; i < trafficCount; ++i) {
      GameObject* go = GameObject::Instantiate(templ);
      go->SetActive(true);
      auto* car = go->GetComponent<TrafficVehicle>();
      // Cars fill the six lanes in rows, 12 further on for each row. Car 199 goes to lane 1 at 15
      // + 33 * 12 = 411. Lanes 0 to 2 get 80, lanes 3 to 5 get 58.
      movement->AddVehicle(car, i % 6, 15 + (i / 6) * 12, (i % 6) < 3 ? 80.0f : 58.0f);
    }
    // Two simulated seconds pass before any timing starts, which keeps the cars' first moments out
    // of the result.
    world.StepFrames(100, kStep);
  }
  // Layer names and the console switch are shared by the whole process, so they are put back for
  // the next benchmark. This body runs before the members, the world among them, are destroyed.
  ~Race() {
    Layers::ResetToDefaults();
    Debug::SetConsoleEnabled(true);
  }
  // Declared first, so it is built before the other members and destroyed after them.
  World world;
  std::vector<vehiclekit::VehicleController*> cars;
  std::unique_ptr<traffic::roads::RoadData> road;
  traffic::movement::TrafficRoadMovement* movement = nullptr;
};

void BM_RaceStep(benchmark::State& state) {
  // Args: traffic cars, whether they carry their forward sensors.
  Race race(static_cast<int>(state.range(0)), state.range(1) != 0);
  long long steps = 0, dynamic = 0, riding = 0, kinematic = 0, bodiless = 0, samples = 0;
  for (auto _ : state) {
    race.world.Step(kStep);
    // Slots are counted on every 50th step with the clock stopped; 2000 iterations give 40
    // samples.
    if (++steps % 50 != 0) continue;
    state.PauseTiming();
    ++samples;
    for (int i = 0; i < race.movement->SlotCount(); ++i) {
      if (race.movement->SlotState(i) != 1) continue;
      // The first match wins, so a slot lands in exactly one group: one that is both out of reach
      // and kinematic counts as having no body.
      if (race.movement->SlotIsOutOfReach(i)) ++bodiless;
      else if (race.movement->SlotIsKinematic(i)) ++kinematic;
      else if (race.movement->SlotRidesLane(i)) ++riding;
      else ++dynamic;
    }
    state.ResumeTiming();
  }
  // At least 1, so a run shorter than 50 steps divides by one and not by zero.
  const double n = std::max<double>(1.0, static_cast<double>(samples));
  // The number at the end of the run, while the four counters below are averages over the samples.
  state.counters["traffic"] = race.movement->ActiveVehicleCount();
  state.counters["dynamic"] = static_cast<double>(dynamic) / n;
  state.counters["riding"] = static_cast<double>(riding) / n;
  state.counters["kinematic"] = static_cast<double>(kinematic) / n;
  state.counters["no body"] = static_cast<double>(bodiless) / n;
}
// A fixed 2000 steps make each case cover the same 40 simulated seconds. The case without traffic
// is the base to subtract from the others.
BENCHMARK(BM_RaceStep)
    ->Args({0, 1})
    ->Args({200, 1})
    ->Args({200, 0})
    ->Args({1000, 1})
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

// ---- Steady frames with spawning and despawning ----

// Cars from one pool of the pool manager, as the provider hands them out.
class PoolSource final : public traffic::vehicles::ITrafficVehicleSource {
 public:
  explicit PoolSource(const traffic::roads::TrafficVehicleData* model) : _loaded{model} {}
  const std::vector<const traffic::roads::TrafficVehicleData*>& LoadedVehicleData() const override { return _loaded; }
  Task<> LoadTrafficVehicleData(const traffic::roads::TrafficSystemGameMapData*, GameObject*) override { co_return; }
  // Must run before GetVehicle, since it registers the pool which that method draws from. It
  // awaits nothing. The template gets its vehicle data and is switched off before the pool
  // receives it.
  Task<> LoadVehiclesForPool() override {
    GameObject* templ = MakeTrafficTemplate();
    templ->GetComponent<TrafficVehicle>()->SetVehicleData(_loaded[0]);
    templ->SetActive(false);
    foundation::pooling::PoolObjectProperties p;
    p.initialSize = 1;
    p.poolIncreaseSize = 2;
    p.maxPoolSize = 50;
    foundation::pooling::IndependentPoolManager::RegisterObjectPool("TrafficCar", kPool, templ, p);
    co_return;
  }
  // The requested model is ignored: there is one model and one pool.
  TrafficVehicle* GetVehicle(const traffic::roads::TrafficVehicleData*) override {
    return foundation::pooling::IndependentPoolManager::GetByComponent<TrafficVehicle>(kPool);
  }
  // Null is ignored. Other cars go back under the same pool number they were taken from.
  void ReturnVehicle(TrafficVehicle* v) override {
    if (v) foundation::pooling::IndependentPoolManager::Return(v->GetGameObject(), kPool);
  }
  bool IsReleased() const override { return false; }
  void SetReleased(bool) override {}

 private:
  static constexpr int kPool = 77;
  std::vector<const traffic::roads::TrafficVehicleData*> _loaded;
};

// The player drives its lane at 30 m/s; the road's segment asks 5 cars a lane.
class MovingPath final : public traffic::spawner::ITrafficPlayerPath {
 public:
  float z = 40;
  const traffic::roads::TrafficSegmentData* segment = nullptr;
  Vector3 PathPosition() const override { return {0, 0, z}; }
  int TrafficSegmentTrackerCount() const override { return 1; }
  const traffic::roads::TrafficSegmentData* TrafficSegment(int) const override { return segment; }
  // Waypoints are taken as 2 m apart and the fraction is dropped: z = 41.9 gives 20. Road and lane
  // make no difference on these straight parallel lanes.
  int TrafficWaypointIndex(int, int) const override { return static_cast<int>(z / 2.0f); }
};

// Arg: 1 with traffic, 0 the same frames without the spawner (the engine's own share).
void BM_SteadyFrameAllocations(benchmark::State& state) {
  const bool withTraffic = state.range(0) != 0;
  Debug::SetConsoleEnabled(false);
  Layers::SetName(8, "Road");
  Layers::SetName(9, "PlayerVehicle");
  Layers::SetName(10, "TrafficVehicle");
  {
    // The enclosing block ends the world's life before the layer names are reset below.
    World world;
    world.GetTime().fixedDeltaTime = kStep;
    // The game's own configuration (waypoint spacing, traffic tuning); run from the repository.
    assets::Resources::SetRoot(bench::ContentDir("traffic_bench") + "/resources");
    traffic::roads::RegisterRoadsTypes();
    bench::RequireResources<traffic::roads::WaypointConfig, traffic::roads::TrafficSystemConfig>("traffic_bench");
    bench::MakeMeshRoad(60000);
    auto road = std::make_unique<traffic::roads::RoadData>();
    road->SetName("Traffic");
    for (int l = 0; l < 2; ++l) road->AddLane(bench::StraightLane(kLaneWidth * (l + 1), 30000));
    traffic::roads::TrafficVehicleData model;
    model.SetName("Sedan");
    // The same type that the lanes permit below, so this model suits them.
    model._vehicleType = traffic::roads::TrafficVehicleType(1);
    traffic::roads::TrafficSystemLevelData level;
    traffic::roads::TrafficRoadLevelData record;
    traffic::roads::TrafficSegmentData segment;
    for (int l = 0; l < 2; ++l) {
      traffic::roads::TrafficLaneLevelData lane;
      lane.laneIndex = l;
      lane.laneSpeed = 40;  // slower than the player: cars fall behind and are recycled
      lane.permittedTrafficVehicleTypes[0].vehicleType = traffic::roads::TrafficVehicleType(1);
      record.lanes.push_back(lane);
      traffic::roads::LaneSpecificSegmentProperties props;
      props.laneIndex = l;
      // Far beyond the player's reach: 4500 frames of 0.6 m from z = 40 end near 2740 m, about
      // waypoint 1370.
      props.endWaypointIndex = 30000;
      segment.laneProperties.push_back(props);
    }
    record.segments.push_back(segment);
    level.trafficRoads.emplace_back(record);
    MovingPath path;
    // Points into the level's own record and not at the local segment, so the path and the
    // spawner's level data refer to the same object. It is taken once the record is complete.
    path.segment = &level.trafficRoads[0]->segments[0];
    traffic::spawner::TrafficSpawnerContext context;
    context.mainRoadLoaded = true;
    context.trafficRoads = {road.get()};
    context.levelTrafficData = &level;
    context.playerPath = &path;
    context.vehicleSource = std::make_unique<PoolSource>(&model);
    auto* spawner = GameObject::Create("TrafficManager")->AddComponent<traffic::spawner::TrafficSpawner>();
    auto init = spawner->Initialize(std::move(context));
    world.StepFrames(2, kStep);
    // Without traffic the spawner is still created and initialized, so the two cases differ only
    // by this call.
    if (withTraffic) spawner->StartSpawning();
    // The player moves 0.6 m first, so the step already sees the new position.
    auto frame = [&] {
      path.z += 30.0f * kStep;
      world.Step(kStep);
    };
    for (int i = 0; i < 3000; ++i) frame();  // warm: pools grown, buffers sized
    const long long before = engine::alloccount::g_allocations.load();
    const int spawnedBefore = spawner->SpawnedCount();
    // Counted beside the average to tell a rare burst from a steady trickle: 30 allocations in one
    // of 1500 frames average 0.02, yet only one frame allocates.
    long long frames = 0, allocatingFrames = 0;
    for (auto _ : state) {
      const long long at = engine::alloccount::g_allocations.load();
      frame();
      ++frames;
      if (engine::alloccount::g_allocations.load() != at) ++allocatingFrames;
    }
    state.counters["allocating frames"] = static_cast<double>(allocatingFrames);
    const long long allocations = engine::alloccount::g_allocations.load() - before;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    // Leaves out the cars spawned during the warm-up. A value above 0 shows that spawning went on
    // while allocations were counted.
    state.counters["spawned"] = spawner->SpawnedCount() - spawnedBefore;
    state.counters["active"] = spawner->ActiveVehicleCount();
  }
  Layers::ResetToDefaults();
  Debug::SetConsoleEnabled(true);
}
BENCHMARK(BM_SteadyFrameAllocations)->Arg(0)->Arg(1)->Iterations(1500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
