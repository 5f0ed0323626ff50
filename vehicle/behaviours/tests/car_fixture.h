/*
 * Builds the small world the behaviour tests run in: services that return settable values or
 * record calls, a level scope that registers them, and helpers that make cars and traffic boxes.
 * The scope takes its services from a global pointer, so MakeScopes sets that pointer before
 * creating the scope. Tests call MakeScopes before adding behaviours, which are injected from it.
 * The fixture's constructor and destructor set and reset the process-wide layer names around each
 * test.
 */
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/di/container.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/world_fixture.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "foundation/injection/lifetime_scope_wrapper.h"
#include "foundation/injection/shared_lifetime_scope.h"
#include "services/audio/i_audio_service.h"
#include "vehicle/behaviours/types.h"
#include "vehicle/behaviours/vehicle_behaviour_controller.h"
#include "vehicle/contracts/vehicle_contracts.h"

namespace vehicle::behaviours::testing {

// MakeCar does not enter cars here: active stays null and all stays empty until a test or a
// behaviour fills them.
struct FakeVehicleService final : contracts::IVehicleService {
  engine::vehiclekit::VehicleController* active = nullptr;
  std::vector<engine::vehiclekit::VehicleController*> all;
  engine::vehiclekit::VehicleController* GetActiveLocalVehicle() const override { return active; }
  void SetActiveLocalVehicle(engine::vehiclekit::VehicleController* vehicle) override { active = vehicle; }
  std::vector<engine::vehiclekit::VehicleController*>& GetAllVehicles() override { return all; }
};

// Records requests and leaves the car where it is, so a test that needs it elsewhere has to move
// it.
struct FakeSpawner final : contracts::IVehicleSpawner {
  // One entry per placement in call order, in m/s, so the size also tells how often a car was put
  // back.
  std::vector<float> placedSpeeds;
  int removed = 0;
  void PlaceOnPath(engine::vehiclekit::VehicleController*, float speed) override { placedSpeeds.push_back(speed); }
  void NotifyVehicleRemoved(engine::vehiclekit::VehicleController*) override { ++removed; }
};

struct FakeLevel final : contracts::ILevelVehicleContext {
  bool spawned = false;
  contracts::LevelWeather weather;
  const traffic::roads::RoadData* mainRoad = nullptr;
  bool AreVehiclesSpawned() const override { return spawned; }
  contracts::LevelWeather Weather() const override { return weather; }
  const traffic::roads::RoadData* MainRoad() const override { return mainRoad; }
  std::vector<const traffic::roads::RoadData*> TrafficRoads() const override { return {}; }
  const traffic::roads::TrafficSystemLevelData* TrafficSystemLevelData() const override { return nullptr; }
  bool classicWithOpponents = false;
  // The transparent comparison lets find take the string_view directly, without building a
  // std::string.
  std::map<std::string, engine::Color, std::less<>> opponentColors;  // by vehicle id, only those that ask
  bool IsClassicRaceWithOpponents() const override { return classicWithOpponents; }
  std::optional<engine::Color> OpponentBodyColor(std::string_view id) const override {
    // Outside a classic race with opponents no colour is given, even for an id that is in the map.
    if (!classicWithOpponents) return std::nullopt;
    auto it = opponentColors.find(id);
    return it == opponentColors.end() ? std::nullopt : std::optional<engine::Color>(it->second);
  }
};

struct FakePhase final : contracts::IGamePhaseSource {
  // Read at each call, so a test can change the phase after the scopes exist, as the menu test
  // does.
  contracts::GamePhase phase = contracts::GamePhase::GamePlay;
  contracts::GamePhase CurrentGamePhase() const override { return phase; }
};

// Records the positional sounds the behaviours ask for.
struct FakeAudio final : services::audio::IAudioService {
  std::vector<std::string> played;        // PlaySfxAtPosition keys
  std::vector<std::string> randomPlayed;  // the first key of each PlayRandomSfxAtPosition list
  void Initialize() override {}
  void PlayClip(const core::level_audio::ClipData&) override {}
  void PlaySfx(std::string_view, float) override {}
  void PlaySfxAtPosition(const engine::Vector3&, std::string_view key) override { played.emplace_back(key); }
  void PlayRandomSfxAtPosition(const engine::Vector3&, const std::vector<std::string>& keys) override {
    // An empty list is recorded as an empty string, so the number of entries still equals the
    // number of calls.
    randomPlayed.push_back(keys.empty() ? std::string() : keys.front());
  }
  void PlayMusic(std::string_view, int, bool) override {}
  void StopMusic() override {}
  void SetMusicVolume(float, bool) override {}
  void SetSoundVolume(float, bool) override {}
  float GetSoundVolume() const override { return 1; }
  bool IsSoundMuted() const override { return false; }
  void SetIsSoundMuted(bool) override {}
};

// The services a car's behaviours are injected with, as a level scope would hold them.
struct Services {
  // Shared pointers, because the container registers these same objects while the test keeps its
  // own handle to set and read them.
  std::shared_ptr<FakeVehicleService> vehicles = std::make_shared<FakeVehicleService>();
  std::shared_ptr<FakeSpawner> spawner = std::make_shared<FakeSpawner>();
  std::shared_ptr<FakeLevel> level = std::make_shared<FakeLevel>();
  std::shared_ptr<FakePhase> phase = std::make_shared<FakePhase>();
  // Null by default. A test that wants sounds recorded sets it before MakeScopes, as Configure
  // looks at it while registering.
  std::shared_ptr<FakeAudio> audio;  // registered when set
};

// Must point at live services before a TestLevelScope is created, since Configure reads through
// it. Being inline, it is one variable for all the test files that include this header.
inline Services* g_services = nullptr;

class TestLevelScope final : public foundation::injection::LifetimeScopeWrapper<TestLevelScope> {
 protected:
  void Configure(engine::di::ContainerBuilder& b) override {
    b.RegisterInstance<contracts::IVehicleService>(g_services->vehicles);
    b.RegisterInstance<contracts::IVehicleSpawner>(g_services->spawner);
    b.RegisterInstance<contracts::ILevelVehicleContext>(g_services->level);
    b.RegisterInstance<contracts::IGamePhaseSource>(g_services->phase);
    if (g_services->audio) b.RegisterInstance<services::audio::IAudioService>(g_services->audio);
  }
};

}  // namespace vehicle::behaviours::testing

ENGINE_TYPE_NAME(vehicle::behaviours::testing::TestLevelScope, "Tests.Vehicle.TestLevelScope");

namespace vehicle::behaviours::testing {

class CarFixture : public engine::testing::WorldFixture {
 protected:
  CarFixture() {
    // Tests give objects layers by number and build masks by name, so these pairs must match the
    // numbers used in MakeCar and MakeBody.
    engine::Layers::SetName(8, "Road");
    engine::Layers::SetName(9, "PlayerVehicle");
    engine::Layers::SetName(10, "TrafficVehicle");
    RegisterBehavioursTypes();
    // Lookups go to the test's own folder, so a tuning resource exists there when WriteResource
    // has put it there.
    engine::assets::Resources::SetRoot(dataDir.Str());
  }
  ~CarFixture() override {
    engine::Layers::ResetToDefaults();
    // The services are members of this fixture and die with it, so the global pointer must not
    // outlive them.
    g_services = nullptr;
  }

  // The level scope with the shared scope under it, as in a race.
  void MakeScopes(contracts::GamePhase phase = contracts::GamePhase::GamePlay) {
    // Has to come before CreateScope, because the scope's Configure reads its services through
    // this pointer.
    g_services = &services;
    services.phase->phase = phase;
    auto* level = TestLevelScope::CreateScope();
    foundation::injection::SharedLifetimeScope::CreateScope(level);
  }

  // A car standing still on nothing (no gravity): the kit set up, a behaviour controller.
  engine::vehiclekit::VehicleController* MakeCar(const std::string& name = "Car",
                                                 engine::Vector3 at = engine::Vector3(0)) {
    engine::GameObject* go = engine::GameObject::Create(name);
    // Layer 9 is PlayerVehicle, and opponents made here get it too.
    go->SetLayer(9);
    go->GetTransform()->SetPosition(at);
    auto* car = go->AddComponent<engine::vehiclekit::VehicleController>();
    car->Input().SetAutoSetInput(false);
    car->GetRigidbody()->SetUseGravity(false);
    // Overwritten by each call: after making several cars, controllerOf is the last one's, so keep
    // a behaviour's pointer if an earlier car is needed again.
    controllerOf = go->AddComponent<VehicleBehaviourController>();
    engine::GameObject::Create("Behaviours", go->GetTransform());
    return car;
  }

  // A box on the traffic layer; moving when given a velocity (no gravity).
  engine::GameObject* MakeBody(const std::string& name, engine::Vector3 at, engine::Vector3 velocity, int layer = 10,
                               engine::Vector3 size = engine::Vector3(2, 1.5f, 4)) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetLayer(layer);
    go->GetTransform()->SetPosition(at);
    go->AddComponent<engine::physics::BoxCollider>(size);
    auto* body = go->AddComponent<engine::physics::Rigidbody>();
    // Without gravity the body keeps its height, and a box given no velocity stays in place.
    body->SetUseGravity(false);
    body->SetVelocity(velocity);
    return go;
  }

  // The name carries no extension. An asset that was loaded earlier may have to be unloaded before
  // the new file is read.
  void WriteResource(const std::string& name, const std::string& json) {
    engine::testing::WriteFile(dataDir.Path() / (name + ".json"), json);
  }

  Services services;
  VehicleBehaviourController* controllerOf = nullptr;
};

}  // namespace vehicle::behaviours::testing
