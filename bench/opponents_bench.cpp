// Five computer opponents and the player's car on a straight six-lane road with 200 traffic
// cars: the whole frame (one fixed step per 1/60 s frame), with the drivers running and without,
// and the heap allocations of steady frames (goal: none).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_content.h"
#include "bench/bench_lanes.h"
#include "bench/bench_road.h"
#include "engine/alloccount/alloc_counter.h"
#include "core/vehicles/vehicle_path_behaviour_interface.h"
#include "core/vehicles/vehicle_path_runtime_data.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "foundation/scriptable/types.h"
#include "traffic/roads/traffic_system_config.h"
#include "traffic/roads/waypoint_config.h"
#include "traffic/ai/types.h"
#include "traffic/ai/vehicle_ai_fsm.h"
#include "traffic/ai/vehicle_sensor.h"
#include "traffic/ai/vehicle_ai_data.h"
#include "traffic/movement/traffic_road_movement.h"
#include "traffic/roads/road_data.h"
#include "traffic/roads/types.h"
#include "traffic/vehicles/traffic_vehicle.h"
#include "traffic/vehicles/types.h"

namespace {

using namespace engine;
using namespace engine::physics;
using traffic::roads::LaneDirection;

// Race builds the world, cars, drivers and traffic and steps them until warm; BM_OpponentsFrame
// then times World::Step on that race and publishes the counters. While the world steps, each
// BenchPath moves its car's waypoint indices along a path that Race seeded with the car's spawn
// waypoint. Two loop hooks stamp the fixed step inside the frame, so one run yields both the whole
// frame and the step's share of it. Race keeps the cars as plain pointers, but owns the drivers'
// machines and both roads.
constexpr float kStep = 1.0f / 60.0f;
using bench::kLaneWidth;

// The car's main path, refreshed every frame (the path behaviour's part).
class BenchPath final : public Component, public core::vehicles::IVehiclePathBehaviour {
 public:
  vehiclekit::VehicleController* car = nullptr;
  // Owned here, though the road it is built on is only borrowed from Race. Null until Race assigns
  // it after AddComponent, so MainSteerPathData can return null and Update checks first.
  std::unique_ptr<core::vehicles::VehiclePathRuntimeData> mainPath;
  vehiclekit::VehicleController* GetVehicleController() const override { return car; }
  bool UseForwardPrediction() const override { return false; }
  float PredictionVelocityMultiplier() const override { return 0.1f; }
  float MinPredictionDistance() const override { return 1; }
  float MaxPredictionDistance() const override { return 4; }
  core::vehicles::VehiclePathRuntimeData* MainSteerPathData() const override { return mainPath.get(); }
  const Object* PathLogContext() const override { return GetGameObject(); }

 protected:
  void Update() override {
    if (mainPath) mainPath->UpdateWaypointIndices();
  }
};

GameObject* MakeTrafficTemplate() {
  GameObject* go = GameObject::Create("TrafficCar");
  go->SetLayer(10);
  // The centre at 0.75, half of the 1.5 height, puts the bottom of the box at the object's origin.
  go->AddComponent<BoxCollider>(Vector3(1.8f, 1.5f, 4.4f), Vector3(0, 0.75f, 0));
  auto* rb = go->AddComponent<Rigidbody>();
  rb->SetMass(1200);
  go->AddComponent<traffic::vehicles::TrafficVehicle>()->vehicleRigidbody = rb;
  return go;
}

struct Race {
  explicit Race(bool drivers) {
    Debug::SetConsoleEnabled(false);
    // The numbers must match the SetLayer calls: 9 for the six cars, 10 for the traffic template.
    // The names are global state, which the destructor resets.
    Layers::SetName(8, "Road");
    Layers::SetName(9, "PlayerVehicle");
    Layers::SetName(10, "TrafficVehicle");
    // The root and the registered types come first, because the resources required below are
    // loaded through them.
    assets::Resources::SetRoot(bench::ContentDir("opponents_bench") + "/resources");
    foundation::scriptable::RegisterScriptableTypes();
    traffic::roads::RegisterRoadsTypes();
    traffic::ai::RegisterAITypes();
    traffic::vehicles::RegisterTrafficVehiclesTypes();
    // The drivers' tuning and the traffic's: without them the cars would drive another race.
    bench::RequireResources<traffic::ai::VehicleAIDataContainer, traffic::roads::WaypointConfig,
                            traffic::roads::TrafficSystemConfig>("opponents_bench");
    // The same value that Step gets as its frame time; a different one would let frames hold
    // varying numbers of fixed steps and blur the step's median and percentile.
    world.GetTime().fixedDeltaTime = kStep;
    bench::MakeMeshRoad(30000);
    // The main road: six lanes, the traffic on the same six lanes.
    road = std::make_unique<traffic::roads::RoadData>();
    road->SetName("Main");
    for (int l = 0; l < 6; ++l) road->AddLane(bench::StraightLane(-3 * kLaneWidth + (l + 0.5f) * kLaneWidth, 14000));
    for (int i = 0; i < 6; ++i) {
      const int lane = i % 6;
      GameObject* go = GameObject::Create(i == 0 ? "Player" : "Opponent");
      go->SetLayer(9);
      // Each car starts in its own lane, six waypoints beyond the one before: the player in lane 0
      // at waypoint 50, the last opponent in lane 5 at waypoint 80.
      go->GetTransform()->SetPosition(road->lanes[lane].laneWaypoints[50 + 6 * i] + Vector3(0, 0.3f, 0));
      auto* car = go->AddComponent<vehiclekit::VehicleController>();
      car->Input().SetAutoSetInput(false);
      // Set once, with automatic input off, so the player's car and the driverless cars of Arg 0
      // need no input device to keep going.
      car->Input().SetThrottle(0.8f);
      auto* path = go->AddComponent<BenchPath>();
      path->car = car;
      path->mainPath = std::make_unique<core::vehicles::VehiclePathRuntimeData>(path, road.get());
      // Must name the same lane and waypoint as the spawn position above, or the path would start
      // away from its car. For i = 2 both use lane 2, waypoint 62.
      path->mainPath->SetLaneWaypointIndex(lane, 50 + 6 * i);
      cars.push_back(car);
      // Car 0 is the player and gets no machine in either variant.
      if (i > 0 && drivers) {
        auto fsm = std::make_unique<traffic::ai::VehicleAIFSM>();
        fsm->Setup(car);
        fsm->Sensor()->SetEnabled(true);
        fsm->StartFSM();
        machines.push_back(std::move(fsm));
      }
    }
    traffic = std::make_unique<traffic::roads::RoadData>();
    traffic->SetName("Traffic");
    for (int l = 0; l < 6; ++l) traffic->AddLane(bench::StraightLane(-3 * kLaneWidth + (l + 0.5f) * kLaneWidth, 14000));
    movement = GameObject::Create("Movement - Traffic")->AddComponent<traffic::movement::TrafficRoadMovement>();
    // The traffic is set up around the player's car, so cars must already be filled here.
    movement->SetObserver(cars[0]->GetTransform());
    movement->Setup(traffic.get(), 0, 256, LaneDirection::Forward);
    GameObject* templ = MakeTrafficTemplate();
    // The template stays inactive and serves only as the source of the clones, each switched on by
    // itself; it does not become a 201st car.
    templ->SetActive(false);
    for (int i = 0; i < 200; ++i) {
      GameObject* go = GameObject::Instantiate(templ);
      go->SetActive(true);
      // Rows of six, one car per lane, 30 waypoints apart: i = 13 gives lane 1, waypoint 220,
      // speed 90. The first row, at waypoint 160, is 80 beyond the foremost racing car.
      movement->AddVehicle(go->GetComponent<traffic::vehicles::TrafficVehicle>(), i % 6, 160 + (i / 6) * 30,
                           (i % 6) < 3 ? 90.0f : 70.0f);
    }
    world.StepFrames(300, kStep);  // up to speed, the drivers' lists and buffers warm
  }
  ~Race() {
    // The machines drive cars that live in the world, so they go while the world is still whole.
    machines.clear();
    Layers::ResetToDefaults();
    Debug::SetConsoleEnabled(true);
  }
  // Drivers whose machine is running and whose car is still on the road surface, upright.
  int DriversOnTheRoad() const {
    int n = 0;
    for (const auto& m : machines) {
      const auto* car = m->Vehicle();
      if (!m->IsRunning() || !car) continue;
      const Vector3 at = car->GetTransform()->Position();
      // The lanes reach three widths either side of the centre, so this allows one more width of
      // drift. The limit on Up().y below corresponds to a tilt of about 45 degrees.
      const bool onRoad = std::abs(at.x) < 4 * kLaneWidth && at.y > -0.5f && at.y < 2.0f;
      n += onRoad && car->GetTransform()->Up().y > 0.7f ? 1 : 0;
    }
    return n;
  }
  World world;
  std::vector<vehiclekit::VehicleController*> cars;
  std::vector<std::unique_ptr<traffic::ai::VehicleAIFSM>> machines;
  std::unique_ptr<traffic::roads::RoadData> road, traffic;
  traffic::movement::TrafficRoadMovement* movement = nullptr;
};

// Arg: 1 with the five drivers running, 0 the same cars without them. Counters: the whole frame
// and its fixed step (physics and everything in FixedUpdate) as shares of 16.7 ms, median and
// 99th percentile, and the heap allocations per steady frame, with the count of cars on the road.
void BM_OpponentsFrame(benchmark::State& state) {
  Race race(state.range(0) != 0);
  using Clock = std::chrono::steady_clock;
  // The fixed step runs between the end of the frame's input and the after-physics point.
  Clock::time_point stepBegin{};
  double stepMs = 0;
  const int inputHook = race.world.AddHook(LoopHook::Input, [&] { stepBegin = Clock::now(); });
  const int afterHook = race.world.AddHook(LoopHook::AfterPhysics, [&] {
    stepMs = std::chrono::duration<double, std::milli>(Clock::now() - stepBegin).count();
  });
  std::vector<double> frameMs, stepsMs;
  // Room for more than the 2000 iterations, so that push_back does not allocate inside the counted
  // loop.
  frameMs.reserve(4096);
  stepsMs.reserve(4096);
  const long long before = engine::alloccount::g_allocations.load();
  long long frames = 0, allocatingFrames = 0;
  for (auto _ : state) {
    const long long at = engine::alloccount::g_allocations.load();
    const auto t0 = Clock::now();
    race.world.Step(kStep);
    frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    stepsMs.push_back(stepMs);
    ++frames;
    // Tells a single burst from a steady leak: 40 allocations in one frame of 2000 show as 0.02
    // per frame, but as just one allocating frame.
    if (engine::alloccount::g_allocations.load() != at) ++allocatingFrames;
  }
  const long long allocations = engine::alloccount::g_allocations.load() - before;
  // The hooks capture stepBegin and stepMs by reference, and race outlives both, so they are
  // removed before those locals go.
  race.world.RemoveHook(inputHook);
  race.world.RemoveHook(afterHook);
  const auto pct = [](std::vector<double>& v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    // With 2000 samples the median is index 1000 and the 99th percentile index 1980; the min keeps
    // q = 1 inside the vector. A time of 1.67 ms becomes 10 percent.
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))] / 16.7 * 100;
  };
  state.counters["frame_median_pct"] = pct(frameMs, 0.5);
  state.counters["frame_p99_pct"] = pct(frameMs, 0.99);
  state.counters["step_median_pct"] = pct(stepsMs, 0.5);
  state.counters["step_p99_pct"] = pct(stepsMs, 0.99);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(std::max(frames, 1LL));
  state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
  // Zero for Arg 0, which has no machines. With drivers, a value below 5 means that some left the
  // road or stopped, so the timing covers less work.
  state.counters["opponents"] = static_cast<double>(race.DriversOnTheRoad());
  state.counters["traffic_cars"] = static_cast<double>(race.movement->ActiveVehicleCount());
  float top = 0;
  for (auto* car : race.cars) top = std::max(top, car->Speed());
  state.counters["top_kmh"] = top;
}
// A fixed count makes both variants cover the same stretch, about 33 simulated seconds after the
// warm-up.
BENCHMARK(BM_OpponentsFrame)->Arg(1)->Arg(0)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
