/*
 * Checks which of a car's engine sounds the bridge plays and when it presses the simulated gas
 * pedal. The pedal rule is a static function, tested as a table without a scene. The fixture puts
 * a bridge with one or two child sounds on a car; tests change the camera angle through the shared
 * service or switch the ignition, step frames and read which sound objects are active.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/engine_sound.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "vehicle/behaviours/engine_sound_bridge.h"
#include "vehicle/behaviours/tests/car_fixture.h"
#include "vehicle/cameras/game_camera_service.h"

namespace vehicle::behaviours::testing {
namespace {

using core::vehicles::VehicleCameraType;

TEST(EngineSoundBridgePedalTest, ThePedalFollowsThrottleBrakesAndShifts) {
  struct Case {
    const char* name;
    float throttle, brake;
    bool shifting, brakesActive, releaseAtShifting;
    // An empty value means that the pedal is left as it was, which differs from false, a release.
    // So a shift releases the pedal only when releaseAtShifting is set and otherwise gives no
    // value, even at full throttle.
    std::optional<bool> pressed;
  };
  const Case cases[] = {
      {"no pedal", 0, 0, false, false, true, false},
      {"throttle", 0.6f, 0, false, false, true, true},
      {"full throttle", 1, 0, false, false, true, true},  // a v > 1 rule never held; full is pressed
      {"braking", 0, 1, false, true, true, false},
      {"both pedals, brakes on: left as it was", 0.5f, 0.8f, false, true, true, std::nullopt},
      {"shifting releases", 1, 0, true, false, true, false},
      {"shifting kept", 1, 0, true, false, false, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EngineSoundBridge::PedalFor(c.throttle, c.brake, c.shifting, c.brakesActive, c.releaseAtShifting),
              c.pressed)
        << c.name;
}

class EngineSoundBridgeTest : public CarFixture {
 protected:
  // A car with an exterior and (optionally) an interior sound on children of the bridge.
  EngineSoundBridge* Make(bool interior) {
    car = MakeCar("Player");
    auto* sounds = engine::GameObject::Create("EngineSound", car->GetTransform());
    // The object stays inactive until the bridge has its camera service and its child sounds, so
    // that it starts with all of them present.
    sounds->SetActive(false);
    bridge = sounds->AddComponent<EngineSoundBridge>();
    bridge->SetCameraService(cameras);
    outside =
        engine::GameObject::Create("Exterior", sounds->GetTransform())->AddComponent<engine::audio::EngineSound>();
    // The interior sound comes second among the children, matching index 1 in the tests. Without
    // it inside stays null and must not be used.
    if (interior)
      inside =
          engine::GameObject::Create("Interior", sounds->GetTransform())->AddComponent<engine::audio::EngineSound>();
    sounds->SetActive(true);
    return bridge;
  }
  std::shared_ptr<cameras::GameCameraService> cameras = std::make_shared<cameras::GameCameraService>();
  engine::vehiclekit::VehicleController* car = nullptr;
  EngineSoundBridge* bridge = nullptr;
  engine::audio::EngineSound* outside = nullptr;
  engine::audio::EngineSound* inside = nullptr;
};

TEST_F(EngineSoundBridgeTest, TheCockpitAngleSwitchesToTheInteriorSoundInTheSameFrame) {
  Make(true);
  cameras->SetCurrentVehicleCameraAngle(VehicleCameraType::CloseCamera);
  Frames(12);  // past the 0.15 s first choice
  EXPECT_EQ(bridge->ActiveSoundIndex(), 0);
  EXPECT_TRUE(outside->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(inside->GetGameObject()->ActiveSelf());
  cameras->SetCurrentVehicleCameraAngle(VehicleCameraType::CockpitCamera);
  // One frame has to be enough here: the initial delay applies to the first choice only, not to
  // later changes of angle.
  Frames(1);
  EXPECT_EQ(bridge->ActiveSoundIndex(), 1);
  EXPECT_TRUE(inside->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(outside->GetGameObject()->ActiveSelf());
  // The hood view counts as outside, so the exterior sound returns.
  cameras->SetCurrentVehicleCameraAngle(VehicleCameraType::HoodCamera);
  Frames(1);
  EXPECT_EQ(bridge->ActiveSoundIndex(), 0);
}

TEST_F(EngineSoundBridgeTest, OneSoundStaysAndIgnitionOffSilencesIt) {
  Make(false);
  // The cockpit asks for an interior sound, but with a single sound the index has to stay at 0
  // instead of pointing past the end.
  cameras->SetCurrentVehicleCameraAngle(VehicleCameraType::CockpitCamera);
  Frames(12);
  EXPECT_EQ(bridge->ActiveSoundIndex(), 0);
  EXPECT_TRUE(outside->GetGameObject()->ActiveSelf());
  EXPECT_FLOAT_EQ(outside->MaxCarSpeed(), 250.0f);
  EXPECT_FALSE(outside->SimulatedGasPedal());
  // Turning the ignition off both deactivates the sound object and sets its rpm to 0; turning it
  // on again brings the object back within a frame.
  car->Engine().SetIgnition(false);
  Frames(1);
  EXPECT_FALSE(outside->GetGameObject()->ActiveSelf());
  EXPECT_FLOAT_EQ(outside->EngineRpm(), 0.0f);
  car->Engine().SetIgnition(true);
  Frames(1);
  EXPECT_TRUE(outside->GetGameObject()->ActiveSelf());
}

}  // namespace
}  // namespace vehicle::behaviours::testing
