/*
 * Checks how GameCameraService keeps one camera per type, brings one forward through virtual
 * camera priorities and remembers the vehicle angle. Fakes on the stack cover the service by
 * itself; GarageCamera and VehicleFollowCamera then run as components that enter and leave it on
 * the level events. Those events and the service's notifications are static, so they are not tied
 * to one service instance, and a test that listens holds a scoped subscription. A component needs
 * its service before OnLevelLoaded is raised, because that is when it registers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/orbital_follow.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/testing/world_fixture.h"
#include "vehicle/cameras/game_camera_service.h"
#include "vehicle/cameras/injectable_game_camera.h"
#include "vehicle/cameras/vehicle_follow_camera.h"
#include "engine/di/container.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "vehicle/contracts/vehicle_contracts.h"

namespace vehicle::cameras {
namespace {

using core::vehicles::VehicleCameraType;

// Counts its activations, so a test can tell a repeated switch from an ignored one. The virtual
// camera is borrowed: it belongs to a game object of the test world.
struct FakeCamera : IGameCamera {
  FakeCamera(GameCameraType t, engine::camera::VirtualCamera* v) : type(std::move(t)), vcam(v) {}
  engine::camera::VirtualCamera* GetVirtualCamera() const override { return vcam; }
  GameCameraType GetCameraType() const override { return type; }
  void OnActivated() override { ++activations; }
  GameCameraType type;
  engine::camera::VirtualCamera* vcam;
  int activations = 0;
};

// Stores the sub type handed to it, which lets a test read back from sub what SwitchCamera passed
// on.
struct FakeRaceCamera final : FakeCamera, IRaceCamera {
  using FakeCamera::FakeCamera;
  float GetCameraTime() const override { return 3; }
  GameCameraType GetSubType() const override { return sub; }
  void SetSubType(const GameCameraType& s) override { sub = s; }
  void Stop() override { ++stops; }
  void Pause() override {}
  void Restart() override {}
  GameCameraType sub;
  int stops = 0;
};

class CameraServiceTest : public engine::testing::WorldFixture {
 protected:
  // Each call makes its own game object, so the priorities of two cameras never affect the same
  // component. The starting values differ from the 11 and 1 a switch assigns, which makes every
  // change visible.
  engine::camera::VirtualCamera* Vcam(const std::string& name, int priority, bool enabled = true) {
    auto* v = engine::GameObject::Create(name)->AddComponent<engine::camera::VirtualCamera>();
    v->SetPriority(priority);
    v->SetPriorityEnabled(enabled);
    return v;
  }
  GameCameraService service;
};

// The chosen camera goes to priority 11 and the other enabled one to 1, whatever they had before:
// Start goes 5 to 11 and Drive 5 to 1, then the two swap. A camera whose priority is disabled must
// not be enabled by a switch.
TEST_F(CameraServiceTest, SwitchingRaisesTheChosenCameraAndLowersTheEnabledOthers) {
  FakeRaceCamera start(GameCameraType::RaceStartCameraType, Vcam("Start", 5));
  FakeCamera drive(GameCameraType::VehicleCameraType, Vcam("Drive", 5));
  FakeCamera off(GameCameraType::RaceEndCameraType, Vcam("End", 7, false));
  service.RegisterCamera(&start);
  service.RegisterCamera(&drive);
  service.RegisterCamera(&off);
  std::vector<std::string> switched;
  // The lambda writes to a local vector through a static event, so the subscription has to end
  // first; declared after the vector, it is destroyed before it.
  auto sub = GameCameraService::OnCameraSwitched.SubscribeScoped(
      [&](const GameCameraType& t) { switched.push_back(t.EnumName()); });

  service.SwitchCamera(GameCameraType::RaceStartCameraType, RaceCameraType::RaceStartWithAI);
  EXPECT_EQ(11, start.vcam->Priority());
  EXPECT_EQ(1, drive.vcam->Priority());
  EXPECT_FALSE(off.vcam->IsPriorityEnabled());
  EXPECT_EQ(RaceCameraType::RaceStartWithAI, GameCameraType(start.sub));

  service.SwitchCamera(GameCameraType::VehicleCameraType, std::nullopt);
  EXPECT_EQ(1, start.vcam->Priority());
  EXPECT_EQ(11, drive.vcam->Priority());
  EXPECT_EQ(&start, service.CurrentRaceCamera());  // kept after the switch to the drive camera
  // Choosing the current camera again is a full switch: it is activated a second time and the
  // event is raised a third time.
  service.SwitchCamera(GameCameraType::VehicleCameraType, std::nullopt);
  EXPECT_EQ(2, drive.activations);
  EXPECT_EQ((std::vector<std::string>{"RaceStartCameraType", "VehicleCameraType", "VehicleCameraType"}), switched);

  service.SwitchCamera(GameCameraType::GarageCamera, std::nullopt);  // not registered
  // A type without a camera leaves the current one in place and raises no event, so the list stays
  // at three entries.
  EXPECT_EQ(&drive, service.CurrentCamera());
  EXPECT_EQ(3u, switched.size());
}

// Unregistering has to compare the camera itself, not just its type: the refused second camera has
// the same type as the first and would otherwise remove it.
TEST_F(CameraServiceTest, ASecondCameraOfATypeIsRefusedAndUnregisteringItLeavesTheFirst) {
  FakeCamera first(GameCameraType::VehicleCameraType, Vcam("A", 0));
  FakeCamera second(GameCameraType::VehicleCameraType, Vcam("B", 0));
  service.RegisterCamera(&first);
  EXPECT_THROW(service.RegisterCamera(&second), engine::ArgumentError);
  service.UnregisterCamera(&second);
  EXPECT_EQ(&first, service.Find(GameCameraType::VehicleCameraType));
  service.UnregisterCamera(&first);
  EXPECT_EQ(nullptr, service.Find(GameCameraType::VehicleCameraType));
}

// If the service told types apart by number alone, the second registration would throw
// ArgumentError, as it does for two cameras of one type.
TEST_F(CameraServiceTest, GarageAndRaceEndShareANumberButAreDifferentTypes) {
  FakeCamera end(GameCameraType::RaceEndCameraType, Vcam("End", 0));
  FakeCamera garage(GameCameraType::GarageCamera, Vcam("Garage", 0));
  service.RegisterCamera(&end);
  EXPECT_NO_THROW(service.RegisterCamera(&garage));
}

// An empty angle neither clears the remembered one nor raises the event, hence a single change
// after two calls.
TEST_F(CameraServiceTest, AnglesAreRememberedAndNoneIsIgnored) {
  int changes = 0;
  auto sub = GameCameraService::OnVehicleCameraAngleChanged.SubscribeScoped([&](const GameCameraType&) { ++changes; });
  service.SetVehicleCameraAngle(VehicleCameraType::CockpitCamera);
  service.SetVehicleCameraAngle(std::nullopt);
  ASSERT_TRUE(service.CurrentVehicleCameraAngle());
  EXPECT_EQ(VehicleCameraType::CockpitCamera, *service.CurrentVehicleCameraAngle());
  EXPECT_EQ(1, changes);
}

// Nothing hands the spawn point to the camera; it has to find that object in the world by itself
// when it is activated.
TEST_F(CameraServiceTest, GarageCameraRegistersOnLevelLoadAndOrbitsTheSpawnPoint) {
  auto spawn = engine::GameObject::Create("VehicleSpawnPoint");
  auto* go = engine::GameObject::Create("GarageCam");
  auto* vcam = go->AddComponent<engine::camera::VirtualCamera>();
  auto* orbit = go->AddComponent<engine::camera::OrbitalFollow>();
  auto* camera = go->AddComponent<GarageCamera>();
  auto shared = std::make_shared<GameCameraService>();
  camera->SetCameraService(shared);
  GameCameraLevelEvents::OnLevelLoaded.Invoke();
  EXPECT_EQ(camera, dynamic_cast<GarageCamera*>(shared->Find(GameCameraType::GarageCamera)));
  // Called directly and not through SwitchCamera, so the priority of 150 is the garage camera's
  // own and not the 11 a switch gives.
  camera->OnActivated();
  EXPECT_EQ(150, vcam->Priority());
  EXPECT_EQ(spawn->GetTransform(), vcam->Follow());
  EXPECT_FLOAT_EQ(-180, orbit->HorizontalAxisValue());
  EXPECT_FLOAT_EQ(13, orbit->VerticalAxisValue());
  GameCameraLevelEvents::OnRaceUnloaded.Invoke();
  EXPECT_EQ(nullptr, shared->Find(GameCameraType::GarageCamera));
  // A destroyed camera leaves no trace in the service.
  GameCameraLevelEvents::OnLevelLoaded.Invoke();
  // The camera is registered again at this point, so its destruction alone has to take it out. The
  // frame lets a deferred destroy take effect before the check.
  engine::Object::Destroy(go);
  Frames(1);
  EXPECT_EQ(nullptr, shared->Find(GameCameraType::GarageCamera));
  // A handler left behind would run on a destroyed component here.
  GameCameraLevelEvents::OnLevelLoaded.Invoke();  // nobody listens any more
}

// The test assigns car directly to change who the player drives; the camera sees it at its next
// GetActiveLocalVehicle call.
struct FakeVehicles final : vehicle::contracts::IVehicleService {
  engine::vehiclekit::VehicleController* GetActiveLocalVehicle() const override { return car; }
  void SetActiveLocalVehicle(engine::vehiclekit::VehicleController* vehicle) override { car = vehicle; }
  std::vector<engine::vehiclekit::VehicleController*>& GetAllVehicles() override { return all; }
  engine::vehiclekit::VehicleController* car = nullptr;
  std::vector<engine::vehiclekit::VehicleController*> all;
};

// The race's vehicle camera: registered when the level loads, raised by the switch to the vehicle
// camera, and behind whichever car is the player's, also one spawned after it was switched to.
TEST_F(CameraServiceTest, VehicleFollowCameraIsTheVehicleCameraAndFollowsThePlayersCar) {
  auto vehicles = std::make_shared<FakeVehicles>();
  auto level = std::make_shared<GameCameraService>();
  engine::di::ContainerBuilder builder;
  builder.RegisterInstance<vehicle::contracts::IVehicleService>(vehicles);
  // The cast selects the interface as the registered type while sharing ownership with level, so
  // the camera and the test work on the same service.
  builder.RegisterInstance<IGameCameraService>(std::static_pointer_cast<IGameCameraService>(level));
  auto container = builder.Build();
  auto* go = engine::GameObject::Create("VehicleCamera");
  auto* vcam = go->AddComponent<engine::camera::VirtualCamera>();
  auto* camera = go->AddComponent<VehicleFollowCamera>();
  camera->Inject(*container);
  auto* first = engine::GameObject::Create("Car")->AddComponent<engine::vehiclekit::VehicleController>();
  vehicles->car = first;
  GameCameraLevelEvents::OnLevelLoaded.Invoke();
  ASSERT_EQ(camera, dynamic_cast<VehicleFollowCamera*>(level->Find(GameCameraType::VehicleCameraType)));
  level->SwitchCamera(GameCameraType::VehicleCameraType, std::nullopt);
  EXPECT_EQ(11, vcam->Priority());
  EXPECT_EQ(first->GetTransform(), vcam->Follow());
  EXPECT_EQ(first->GetTransform(), vcam->LookAt());
  EXPECT_EQ(engine::camera::BodyMode::Follow, vcam->Body());
  // No second switch follows: the camera has to ask for the player's car again while it runs, and
  // one frame must be enough to move its target from the first car to the second.
  auto* second = engine::GameObject::Create("Car")->AddComponent<engine::vehiclekit::VehicleController>();
  vehicles->car = second;
  Frames(1);
  EXPECT_EQ(second->GetTransform(), vcam->Follow());
  GameCameraLevelEvents::OnRaceUnloaded.Invoke();
  EXPECT_EQ(nullptr, level->Find(GameCameraType::VehicleCameraType));
}

}  // namespace
}  // namespace vehicle::cameras
