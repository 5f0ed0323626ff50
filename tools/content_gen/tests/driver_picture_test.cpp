/*
 * Renders one close-up of a generated car's driver and compares it with a stored golden image. The
 * test copies the first car's template, gives it a config, hides the parts that block the view,
 * poses wheel and throttle by hand and lets frames run until the figure has settled. Camera and
 * light are made after that, and a single 480 by 320 frame is drawn. Without GL the test is
 * skipped.
 */
#include <gtest/gtest.h>

#include "engine/assets/prefab.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/light.h"
#include "engine/render/testing/golden_image.h"
#include "tools/content_gen/car_generator.h"
#include "tools/content_gen/game_content.h"
#include "tools/content_gen/tests/game_content_fixture.h"
#include "vehicle/behaviours/vehicle_behaviour_controller.h"
#include "vehicle/behaviours/vehicle_initializer_behaviour.h"

using namespace engine;
using namespace tools::content_gen;
namespace golden = engine::render::testing;

namespace {

class DriverPicture : public content_test::GameContentFixture {};

// The driver of the first car seen from the front passenger's side, with body and dashboard taken away: hands on
// the turned wheel, right foot on the gas.
TEST_F(DriverPicture, TheDriverHoldsTheTurnedWheelWithTheRightFootOnTheGas) {
  SKIP_WITHOUT_GL();
  const CarSpec car = DefaultCars().front();
  auto* prefab = Load<assets::Prefab>(CarTemplateAddress(car.id));
  ASSERT_NE(prefab, nullptr);
  GameObject* copy = GameObject::Instantiate(prefab->InstantiateTemplate(), Vector3(0, 0, 0), Quaternion(1, 0, 0, 0));
  auto config = BuildCarConfig(car);
  copy->SetActive(true);
  copy->GetComponent<vehicle::behaviours::VehicleBehaviourController>()
      ->GetBehaviour<vehicle::behaviours::VehicleInitializerBehaviour>()
      ->SetVehicleConfig(config.get());
  for (const char* hidden : {"Body", "Body_LOD1", "Body_LOD2", "Wheels", "Interior/Dashboard", "Lights"})
    copy->GetTransform()->Find(hidden)->GetGameObject()->SetActive(false);
  auto* vc = copy->GetComponent<vehiclekit::VehicleController>();
  Transform* wheel = copy->GetTransform()->Find("Interior/SteeringWheel");
  // The extra turn is multiplied on the right, so its 40 degrees are about the wheel's own axis
  // and its resting tilt is kept.
  wheel->SetLocalRotation(wheel->LocalRotation() * Quat::Euler(0, 0, -40));
  vc->Steering().SetSteeringWheel(wheel);
  vc->Input().SetAutoSetInput(false);
  vc->Input().SetThrottle(1);
  auto* rb = vc->GetRigidbody();
  // Full throttle would drive the car away from the fixed camera; a kinematic body is not moved by
  // forces.
  if (rb) rb->SetIsKinematic(true);
  Frames(150);  // past the gear change at the start, the shift hand back on the wheel

  auto* cam = GameObject::Create("Main Camera");
  cam->SetTag(camera::Camera::MainCameraTag);
  const Vector3 eye(1.3f, 1.1f, 1.0f), look(-0.36f, 0.5f, 0.2f);
  cam->GetTransform()->SetPosition(eye);
  // The view direction is the target minus the eye, here (-1.66, -0.6, -0.8), so the camera looks
  // down and across the car.
  cam->GetTransform()->SetRotation(Quat::LookRotation(look - eye));
  cam->AddComponent<camera::Camera>()->SetFieldOfView(50);
  auto* sun = GameObject::Create("Sun");
  sun->GetTransform()->SetEulerAngles({40, -60, 0});
  sun->AddComponent<render::Light>();
  auto picture = golden::RenderFrame(*world, 480, 320);
  ASSERT_TRUE(picture.has_value());
  EXPECT_TRUE(golden::MatchesGolden(*picture, "tools/content_gen/tests/golden/driver_close_up.png"));
}

}  // namespace
