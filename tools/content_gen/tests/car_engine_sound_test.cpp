/*
 * Runs each default car from its prefab and checks that the engine sound follows the engine. The
 * car gets its config, is held still at full throttle, and after some frames the values of its
 * outside sound are compared with the engine module's. The ignition is then cut, which must
 * silence the sound without switching off the car.
 */
#include <gtest/gtest.h>

#include "engine/assets/prefab.h"
#include "engine/audio/audio_source.h"  // the listener the engine sound refers to
#include "engine/audio/engine_sound.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "tools/content_gen/car_generator.h"
#include "tools/content_gen/game_content.h"
#include "tools/content_gen/tests/game_content_fixture.h"
#include "vehicle/behaviours/engine_sound_bridge.h"
#include "vehicle/behaviours/vehicle_behaviour_controller.h"
#include "vehicle/behaviours/vehicle_initializer_behaviour.h"

using namespace engine;
using namespace tools::content_gen;

namespace {

class CarEngineSound : public content_test::GameContentFixture {};

// Every car's bridge feeds its outside sound, which sits on an object of its own: switching a
// sound off turns off that object, never the car.
TEST_F(CarEngineSound, EveryCarsBridgeFeedsItsOutsideSoundAndSwitchesItOffWithTheIgnition) {
  for (const CarSpec& car : DefaultCars()) {
    SCOPED_TRACE(car.id);
    auto* prefab = Load<assets::Prefab>(CarTemplateAddress(car.id));
    ASSERT_NE(prefab, nullptr);
    GameObject* copy = GameObject::Instantiate(prefab->InstantiateTemplate(), Vector3(0, 0, 0), Quaternion(1, 0, 0, 0));
    auto config = BuildCarConfig(car);
    copy->SetActive(true);
    copy->GetComponent<vehicle::behaviours::VehicleBehaviourController>()
        ->GetBehaviour<vehicle::behaviours::VehicleInitializerBehaviour>()
        ->SetVehicleConfig(config.get());
    auto* vc = copy->GetComponent<vehiclekit::VehicleController>();
    // A kinematic body isn't moved by forces, so the car stays put while the engine revs.
    vc->GetRigidbody()->SetIsKinematic(true);
    // Turned off first, so that automatic input doesn't replace the throttle set by hand.
    vc->Input().SetAutoSetInput(false);
    vc->Input().SetThrottle(1);
    // The true includes inactive objects in the search.
    auto* bridge = copy->GetComponentInChildren<vehicle::behaviours::EngineSoundBridge>(true);
    ASSERT_NE(bridge, nullptr);
    Frames(60);  // past the bridge's delayed choice
    ASSERT_EQ(bridge->Sounds().size(), 2u);
    audio::EngineSound* outside = bridge->Sounds()[0];
    audio::EngineSound* cockpit = bridge->Sounds()[1];
    EXPECT_EQ(outside->GetGameObject()->Name(), "EngineSound_Exterior");
    EXPECT_EQ(bridge->ActiveSoundIndex(), 0);  // no cockpit camera
    EXPECT_TRUE(outside->GetGameObject()->ActiveInHierarchy());
    EXPECT_FALSE(cockpit->GetGameObject()->ActiveSelf());
    const auto& engineModule = vc->Engine();
    EXPECT_TRUE(engineModule.IsRunning());
    // The sound's revs start from 0 at idle, not from the engine's own number. With idle at 800,
    // the limiter at 6800 and the engine at 3800, the share is 0.5 and the sound should get 3400.
    const float share =
        (engineModule.Rpm() - engineModule.IdleRpm()) / (engineModule.RevLimiterRpm() - engineModule.IdleRpm());
    EXPECT_NEAR(outside->EngineRpm(), engineModule.RevLimiterRpm() * share, 1.0f);
    EXPECT_FLOAT_EQ(outside->EngineLoad(), engineModule.Load());
    EXPECT_TRUE(outside->GasPedalPressing());
    EXPECT_FLOAT_EQ(outside->MaxEngineRpm(), vc->Engine().RevLimiterRpm());

    vc->Engine().SetIgnition(false);
    Frames(2);
    // ActiveSelf looks at the object's own switch, so this would fail if only a parent had been
    // turned off.
    EXPECT_FALSE(outside->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(outside->EngineRpm(), 0.0f);
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_TRUE(vc->IsActiveAndEnabled());
    // The frame after Destroy lets the car go before the next one is made at the same place.
    GameObject::Destroy(copy);
    Frames(1);
  }
}

}  // namespace
