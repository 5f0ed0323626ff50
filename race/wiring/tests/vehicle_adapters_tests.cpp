/*
 * Checks the adapters between the race and the vehicle cameras. Hand-written fakes stand in for
 * the camera service and its shot camera: they record the calls that arrive, and the test compares
 * those with what the race side asked for. A second group further down raises race events and
 * counts how often the camera-side events follow, with and without a living bridge.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/vehicles/vehicle_camera_type.h"
#include "engine/testing/world_fixture.h"
#include "race/wiring/vehicle_adapters.h"
#include "vehicle/cameras/game_camera_service.h"
#include "vehicle/cameras/race_camera_type.h"

namespace race::wiring {
namespace {

using core::vehicles::GameCameraType;

// Only the time and the stop count matter here. The time of 4 is what the race must read back as
// the sequence duration, and the counter shows that a stop got through the wrapper.
struct ShotCamera : vehicle::cameras::IRaceCamera {
  float time = 4;
  int stops = 0;
  float GetCameraTime() const override { return time; }
  GameCameraType GetSubType() const override { return vehicle::cameras::RaceCameraType::RaceStart; }
  void SetSubType(const GameCameraType&) override {}
  void Stop() override { ++stops; }
  void Pause() override {}
  void Restart() override {}
};

// Records both arguments of a switch in parallel vectors, so entry i of types and subTypes belongs
// to the same call.
struct Service : vehicle::cameras::IGameCameraService {
  ShotCamera shot;
  vehicle::cameras::IRaceCamera* current = nullptr;
  std::vector<GameCameraType> types;
  std::vector<std::optional<GameCameraType>> subTypes;
  vehicle::cameras::IRaceCamera* CurrentRaceCamera() const override { return current; }
  std::optional<GameCameraType> angle;
  const std::optional<GameCameraType>& CurrentVehicleCameraAngle() const override { return angle; }
  void RegisterCamera(vehicle::cameras::IGameCamera*) override {}
  void UnregisterCamera(vehicle::cameras::IGameCamera*) override {}
  void SwitchCamera(const GameCameraType& type, const std::optional<GameCameraType>& sub) override {
    types.push_back(type);
    subTypes.push_back(sub);
    // Only the start type makes the shot current, and no other type clears it. The later switch to
    // the vehicle camera therefore leaves a race camera for the test to read.
    if (type == GameCameraType::RaceStartCameraType) current = &shot;
  }
  void SetVehicleCameraAngle(const std::optional<GameCameraType>&) override {}
};

class VehicleAdaptersTest : public engine::testing::WorldFixture {};

TEST_F(VehicleAdaptersTest, TheRaceSwitchesTheLevelsCamerasAndReadsTheShotsTime) {
  Service service;
  CameraServiceForRace cameras(service);
  EXPECT_EQ(cameras.CurrentRaceCamera(), nullptr);
  cameras.SwitchCamera(contracts::GameCameraType::RaceStartCameraType, contracts::RaceCameraType::RaceStartWithAI);
  cameras.SwitchCamera(contracts::GameCameraType::VehicleCameraType, std::nullopt);
  ASSERT_EQ(service.types.size(), 2u);
  EXPECT_TRUE(service.types[0] == GameCameraType::RaceStartCameraType);
  EXPECT_TRUE(*service.subTypes[0] == vehicle::cameras::RaceCameraType::RaceStartWithAI);
  EXPECT_TRUE(service.types[1] == GameCameraType::VehicleCameraType);
  // An absent sub type has to arrive as absent, not as some default camera.
  EXPECT_FALSE(service.subTypes[1].has_value());
  ASSERT_NE(cameras.CurrentRaceCamera(), nullptr);
  EXPECT_FLOAT_EQ(cameras.CurrentRaceCamera()->SequenceDuration(), 4);
  cameras.CurrentRaceCamera()->Stop();
  EXPECT_EQ(service.shot.stops, 1);
}

}  // namespace
}  // namespace race::wiring

#include "race/contracts/race_events.h"
#include "race/contracts/race_level.h"
#include "race/wiring/race_event_bridge.h"
#include "vehicle/cameras/injectable_game_camera.h"

namespace race::wiring {
namespace {

// The events are static, so the counters are attached through scoped subscriptions that end with
// the test.
TEST_F(VehicleAdaptersTest, TheGameCamerasHearTheRaceLoadAndUnloadWhileTheBridgeLives) {
  int loaded = 0, unloaded = 0;
  auto a = vehicle::cameras::GameCameraLevelEvents::OnLevelLoaded.SubscribeScoped([&] { ++loaded; });
  auto b = vehicle::cameras::GameCameraLevelEvents::OnRaceUnloaded.SubscribeScoped([&] { ++unloaded; });
  contracts::RaceLevelContext context;
  {
    RaceEventBridge bridge;
    contracts::RaceEvents::OnLevelLoaded.Invoke(context);
    contracts::RaceEvents::OnRaceUnloaded.Invoke();
  }
  // The bridge has gone out of scope, so this second load must not be forwarded and the loaded
  // count stays at 1.
  contracts::RaceEvents::OnLevelLoaded.Invoke(context);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(unloaded, 1);
}

}  // namespace
}  // namespace race::wiring
