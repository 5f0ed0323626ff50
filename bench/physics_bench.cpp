// One fixed step of a race: the player's car, 5 opponents and 200 traffic bodies on a road.
// Reports steps per second; traffic is moved the two ways the traffic system moves it (driven
// bodies near the player, kinematic moves far away).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_road.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehiclekit/vehicle_controller.h"

namespace {
using namespace engine;
using namespace engine::physics;
using engine::vehiclekit::VehicleController;

constexpr float kStep = 0.02f;
using bench::kLaneWidth;

// Drives one traffic body along its lane each fixed step.
class TrafficMover final : public Component {
 public:
  TrafficMover(float speed, bool kinematic) : _speed(speed), _kinematic(kinematic) {}
  Rigidbody* body = nullptr;

 protected:
  void FixedUpdate() override {
    if (_kinematic) {
      body->MovePosition(body->Position() + Vector3(0, 0, _speed * kStep));
    } else {
      const Vector3 v = body->Velocity();
      body->SetVelocity({0, v.y, _speed});
    }
  }

 private:
  float _speed;
  bool _kinematic;
};

struct Race {
  explicit Race(bool kinematicTraffic) {
    Debug::SetConsoleEnabled(false);
    Layers::SetName(8, "Road");
    Layers::SetName(9, "PlayerVehicle");
    Layers::SetName(10, "TrafficVehicle");
    world.GetTime().fixedDeltaTime = kStep;
    bench::MakeMeshRoad(6000);
    // Player and opponents share the two left lanes; traffic fills the other six.
    for (int i = 0; i < 6; ++i) {
      GameObject* go = GameObject::Create(i == 0 ? "Player" : "Opponent");
      go->SetLayer(9);
      go->GetTransform()->SetPosition({-3.5f * kLaneWidth + (i % 2) * kLaneWidth, 0.2f, float(i / 2) * 12.0f});
      auto* car = go->AddComponent<VehicleController>();
      car->Input().SetAutoSetInput(false);
      car->Input().SetThrottle(0.8f);
      cars.push_back(car);
    }
    for (int i = 0; i < 200; ++i) {
      const int lane = 2 + i % 6;
      GameObject* go = GameObject::Create("Traffic");
      go->SetLayer(10);
      go->GetTransform()->SetPosition(
          {-4 * kLaneWidth + (lane + 0.5f) * kLaneWidth, 0.8f, 30.0f + float(i / 6) * 25.0f});
      go->AddComponent<BoxCollider>(Vector3(1.8f, 1.5f, 4.4f));
      auto* rb = go->AddComponent<Rigidbody>();
      rb->SetMass(1200);
      rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
      rb->SetIsKinematic(kinematicTraffic);
      auto* mover = go->AddComponent<TrafficMover>(lane < 5 ? 22.0f : 16.0f, kinematicTraffic);
      mover->body = rb;
    }
    world.StepFrames(100, kStep);  // settle and get going
  }
  ~Race() {
    Layers::ResetToDefaults();
    Debug::SetConsoleEnabled(true);
  }
  World world;
  std::vector<VehicleController*> cars;
};

// Moves every body 3 km back once the player is far down the road, so the race never runs out
// of road; done outside the timed part.
void KeepOnRoad(benchmark::State& state, Race& race) {
  Transform* player = race.cars[0]->GetTransform();
  if (player->Position().z < 3000.0f) return;
  state.PauseTiming();
  for (Rigidbody* rb : race.world.FindObjectsOfType<Rigidbody>()) rb->SetPosition(rb->Position() - Vector3(0, 0, 3000));
  state.ResumeTiming();
}

void RunRace(benchmark::State& state, bool kinematic) {
  Race race(kinematic);
  for (auto _ : state) {
    race.world.Step(kStep);  // exactly one fixed step per frame
    KeepOnRoad(state, race);
  }
  state.counters["steps/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["bodies"] = race.world.GetExtension<PhysicsWorld>().BodyCount();
  state.counters["player km/h"] = race.cars[0]->Speed();
}

void BM_RaceStepDrivenTraffic(benchmark::State& state) { RunRace(state, false); }
void BM_RaceStepKinematicTraffic(benchmark::State& state) { RunRace(state, true); }
BENCHMARK(BM_RaceStepDrivenTraffic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaceStepKinematicTraffic)->Unit(benchmark::kMicrosecond);

// The simulation alone, without the component callbacks of the frame.
void BM_SimulateOnly(benchmark::State& state) {
  Race race(state.range(0) != 0);
  auto& sim = race.world.GetExtension<PhysicsWorld>();
  for (auto _ : state) {
    sim.Simulate(kStep);
    KeepOnRoad(state, race);
  }
  state.counters["steps/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulateOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
