/*
 * Holds the first default car at a fixed speed and gear and checks what its cockpit shows, first
 * as the text of the displays, then as a rendered picture compared with a golden image. Both tests
 * start from the same helper, which hides the outer parts and runs the car long enough for the
 * instruments to follow; the picture test then adds its own camera and light.
 */
#include <gtest/gtest.h>

#include "engine/assets/prefab.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/light.h"
#include "engine/render/testing/golden_image.h"
#include "engine/ui/graphic.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "tools/content_gen/car_generator.h"
#include "tools/content_gen/game_content.h"
#include "tools/content_gen/model_generator.h"
#include "tools/content_gen/tests/game_content_fixture.h"
#include "vehicle/behaviours/vehicle_behaviour_controller.h"
#include "vehicle/behaviours/vehicle_initializer_behaviour.h"

using namespace engine;
using namespace tools::content_gen;
namespace golden = engine::render::testing;

namespace {

class DashboardPicture : public content_test::GameContentFixture {
 protected:
  // The first car, its body taken away, rolling at 123.9 km/h in third gear.
  GameObject* CarInThirdAt124() {
    auto* prefab = Load<assets::Prefab>(CarTemplateAddress(car.id));
    EXPECT_NE(prefab, nullptr);
    if (!prefab) return nullptr;
    GameObject* copy = GameObject::Instantiate(prefab->InstantiateTemplate(), Vector3(0, 0, 0), Quaternion(1, 0, 0, 0));
    // Kept in a member because the behaviour receives a raw pointer, and the car goes on running
    // after this method returns.
    config = BuildCarConfig(car);
    copy->SetActive(true);
    copy->GetComponent<vehicle::behaviours::VehicleBehaviourController>()
        ->GetBehaviour<vehicle::behaviours::VehicleInitializerBehaviour>()
        ->SetVehicleConfig(config.get());
    for (const char* hidden : {"Body", "Body_LOD1", "Body_LOD2", "Wheels", "Lights", "Driver"})
      copy->GetTransform()->Find(hidden)->GetGameObject()->SetActive(false);
    vc = copy->GetComponent<vehiclekit::VehicleController>();
    // Turned off before the throttle is set, so that automatic input does not overwrite the zero.
    vc->Input().SetAutoSetInput(false);
    vc->Input().SetThrottle(0);
    physics::Rigidbody* rb = vc->GetRigidbody();
    rb->SetUseGravity(false);
    for (int i = 0; i < 90; ++i) {
      // Speed and gear are written again before every frame, so drag, engine braking or an
      // automatic shift cannot build up. 123.9 / 3.6 is about 34.4 m/s.
      rb->SetVelocity(copy->GetTransform()->Forward() * (123.9f / 3.6f));
      vc->Transmission().SetGear(3);
      Frames(1);
    }
    return copy;
  }
  [[nodiscard]] std::string Shown(GameObject* car, const char* display) const {
    return car->GetTransform()
        ->Find(std::string("Interior/Dashboard/") + display)
        ->GetGameObject()
        ->GetComponent<ui::Text>()
        ->GetText();
  }

  CarSpec car = DefaultCars().front();
  std::unique_ptr<core::vehicles::VehicleConfig> config;
  vehiclekit::VehicleController* vc = nullptr;
};

TEST_F(DashboardPicture, TheCockpitShowsTheGearAndTheSpeedAsTheCarDrives) {
  GameObject* copy = CarInThirdAt124();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Shown(copy, "Display_Gear"), "3");
  // The display cuts off the fraction: 123.9 shows as 123, where rounding would give 124.
  EXPECT_EQ(Shown(copy, "Display_Speed"), "123");
}

// The instruments seen from behind the steering wheel (taken away): the rev needle over "3", the speed
// needle over "123".
TEST_F(DashboardPicture, TheDashboardCloseUpShowsTheNeedlesTheGearAndTheSpeed) {
  SKIP_WITHOUT_GL();
  GameObject* copy = CarInThirdAt124();
  ASSERT_NE(copy, nullptr);
  copy->GetTransform()->Find("Interior/SteeringWheel")->GetGameObject()->SetActive(false);
  Transform* dashboard = copy->GetTransform()->Find("Interior/Dashboard");
  // A quarter of 90 % of the body width, towards negative x: a body 1.8 m wide gives -0.405.
  const float panelX = -car.tuning.bodySize.x * 0.9f * 0.25f;
  // Both points are set in the dashboard's own space and then converted, because the car has
  // rolled away from the origin by now. The eye is 0.04 m above the dial, so the camera looks
  // slightly down.
  const Vector3 look = dashboard->TransformPoint(Vector3(panelX, kDashboardDialHeight, kDashboardDialFront));
  const Vector3 eye = dashboard->TransformPoint(Vector3(panelX, kDashboardDialHeight + 0.04f, -0.42f));
  auto* cam = GameObject::Create("Main Camera");
  cam->SetTag(camera::Camera::MainCameraTag);
  cam->GetTransform()->SetPosition(eye);
  cam->GetTransform()->SetRotation(Quat::LookRotation(look - eye));
  cam->AddComponent<camera::Camera>()->SetFieldOfView(30);
  auto* sun = GameObject::Create("Sun");
  sun->GetTransform()->SetEulerAngles({40, 20, 0});
  sun->AddComponent<render::Light>();
  auto picture = golden::RenderFrame(*world, 480, 320);
  ASSERT_TRUE(picture.has_value());
  EXPECT_TRUE(golden::MatchesGolden(*picture, "tools/content_gen/tests/golden/dashboard_close_up.png"));
}

}  // namespace
