/*
 * Runs the car test scene through a world that the tests step frame by frame: a load or spawn
 * returns a task, and frames are pumped until it completes. What comes out is checked on the
 * scene's manager, on the cars found in the world, on the log and, in the last test, on a rendered
 * picture. The tests load the scene for themselves through the fixture, so a car or selection is
 * set up within the test that needs it. The order inside a test matters: load, then select or
 * change a config, then spawn, then look.
 */
#include "devtools/testsuite/test_suite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/scenes/scene_loader.h"
#include "core/vehicles/types.h"
#include "core/vehicles/vehicle_config.h"
#include "core/vehicles/vehicle_data_container.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/render/testing/golden_image.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/types.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "foundation/loader/types.h"
#include "foundation/pooling/types.h"
#include "traffic/roads/types.h"
#include "ui/runtime/runtime_ui.h"
#include "ui/runtime/types.h"
#include "vehicle/behaviours/types.h"
#include "vehicle/dashboard/vehicle_dashboard_behaviour.h"
#include "vehicle/input/types.h"

namespace devtools::testsuite {
namespace {

// The constructor registers the component types before a test body runs, so they are known by the
// time the scene is loaded. A new module whose components appear in the scene needs its
// registration here too.
class TestSuiteTest : public engine::testing::WorldFixture {
 protected:
  TestSuiteTest() {
    foundation::loader::RegisterLoaderTypes();
    core::vehicles::RegisterVehiclesTypes();
    traffic::roads::RegisterRoadsTypes();
    vehicle::behaviours::RegisterBehavioursTypes();
    vehicle::dashboard::RegisterDashboardTypes();
    vehicle::input::RegisterInputTypes();
    engine::ui::RegisterUiTypes();
    foundation::pooling::RegisterPoolingTypes();
    ui::runtime::RegisterRuntimeTypes();
    RegisterTestSuiteTypes();
  }
  // Gives null when the loaded scene holds no manager. The expectations in here do not stop the
  // test, so callers assert on the pointer before using it.
  TestSuiteManager* LoadScene() {
    auto load = LoadTestSuiteScene();
    EXPECT_TRUE(FramesUntil([&load] { return load.IsCompleted(); }));
    EXPECT_TRUE(load.Result());
    return world->FindObjectOfType<TestSuiteManager>();
  }
  template <class T>
  void Await(engine::Task<T>& task, int frames = 600) {
    // A fatal assertion leaves just this helper, not the test that called it. After a timeout the
    // test body therefore goes on, with the task's result never read.
    ASSERT_TRUE(FramesUntil([&task] { return task.IsCompleted(); }, frames));
    task.Result();
  }
};

// The scene comes from content by address; every car of the catalogue stands at its spawn point
// in turn, each spawn taking the one before away.
TEST_F(TestSuiteTest, TheSceneLoadsByAddressAndSpawnsEveryCarInTurnAtItsSpawnPoint) {
  auto* suite = LoadScene();
  ASSERT_NE(suite, nullptr);
  EXPECT_EQ(core::scenes::SceneLoader::CurrentMainScene(), core::scenes::MainSceneType::TestSuite);
  std::vector<std::string> catalogue;
  // Builds the expected list by the rule the picker must follow: null configs and those with an
  // empty id are skipped, and the order of the data is kept.
  for (const auto& config : core::vehicles::VehicleDataContainer::Instance()->DataList())
    if (config && !config->vehicleId.empty()) catalogue.push_back(config->vehicleId);
  ASSERT_FALSE(catalogue.empty());
  EXPECT_EQ(suite->VehicleOptions(), catalogue);
  EXPECT_TRUE(suite->MainPanelShown());
  std::vector<std::string> spawned;
  std::vector<engine::Vector3> where;
  // The handler writes to the two vectors by reference. They are declared before the subscription,
  // so they are destroyed after it and outlive the last call.
  auto sub = suite->OnVehicleSpawned.SubscribeScoped([&](engine::vehiclekit::VehicleController* car) {
    spawned.push_back(suite->SelectedVehicle()->vehicleId);
    where.push_back(car->GetTransform()->Position());
    // Checked inside the event: the car before must already be gone when the new one is announced,
    // not some frames later.
    EXPECT_EQ(world->FindObjectsOfType<engine::vehiclekit::VehicleController>().size(), 1u);
  });
  // Set before the run starts, to shorten the stay of a car. The run grows with the catalogue,
  // hence 3000 frames below in place of the default 600.
  suite->secondsPerCar = 0.5f;
  auto all = suite->SpawnEveryVehicle();
  Await(all, 3000);
  // Comparing whole vectors catches a skipped car, a repeated one and a wrong order alike.
  EXPECT_EQ(spawned, catalogue);
  const engine::Vector3 spawnPoint = suite->vehicleSpawnPoint->Position();
  for (const auto& at : where) {
    EXPECT_NEAR(at.x, spawnPoint.x, 0.01f);
    EXPECT_NEAR(at.z, spawnPoint.z, 0.01f);
    // Height gets a wide margin, up to 1.5 either way, while x and z must match the spawn point to
    // 0.01.
    EXPECT_LT(std::abs(at.y - spawnPoint.y), 1.5f);
  }
  // Another frame passes before counting again, so the last car has to outlive the end of the run.
  Frames(1);
  EXPECT_EQ(world->FindObjectsOfType<engine::vehiclekit::VehicleController>().size(), 1u);
  EXPECT_EQ(suite->CurrentVehicle()->GetGameObject(),
            world->FindObjectOfType<engine::vehiclekit::VehicleController>()->GetGameObject());
  EXPECT_TRUE(suite->MainPanelShown());
}

// The car stood there is driven with the touch controls (the keyboard standing in for them).
TEST_F(TestSuiteTest, TheSpawnedCarIsDrivenWithTheTouchControls) {
  auto* suite = LoadScene();
  ASSERT_NE(suite, nullptr);
  // The controls may still be missing when the scene load completes, so they are waited for
  // separately.
  ASSERT_TRUE(FramesUntil([suite] { return suite->Controls() != nullptr; }));
  auto spawn = suite->SpawnSelectedVehicle();
  Await(spawn);
  auto* car = suite->CurrentVehicle();
  ASSERT_NE(car, nullptr);
  // Distance over the ground, with height left out, so a car bobbing in place does not count as
  // moving. From (0, 0) to x 3, z 4 it gives 5.
  auto across = [car](const engine::Vector3& from) {
    const engine::Vector3 at = car->GetTransform()->Position();
    return std::hypot(at.x - from.x, at.z - from.z);
  };
  // Time to settle after the spawn; the resting position is taken after it, or the drop would
  // spoil the standstill check.
  Frames(60);
  const engine::Vector3 resting = car->GetTransform()->Position();
  Frames(60);
  EXPECT_LT(across(resting), 0.2f);  // it stands still by itself
  auto& script = *world->GetExtension<engine::input::InputSystem>().BackendAs<engine::input::ScriptedInputBackend>();
  // The key press is scripted from the next frame on, and its 120 matches the number of frames run
  // below.
  script.HoldKey(world->GetTime().frameCount + 1, engine::input::KeyCode::UpArrow, 120);
  Frames(120);
  // Still measured from the resting place, so the drift allowed above (under 0.2) is included; 2.0
  // is far beyond it.
  EXPECT_GT(across(resting), 2.0f);
}

// A car whose model does not load: the loading cover goes down and the picker stays up.
TEST_F(TestSuiteTest, ACarThatFailsToLoadTakesTheLoadingCoverDown) {
  ui::runtime::RuntimeUI::Init();
  ASSERT_TRUE(ui::runtime::RuntimeUI::Inited());
  auto* suite = LoadScene();
  ASSERT_NE(suite, nullptr);
  // The cast edits the very config the suite will spawn from, not a copy, which is why the
  // reference is put back below.
  auto* config = const_cast<core::vehicles::VehicleConfig*>(suite->SelectedVehicle());
  ASSERT_NE(config, nullptr);
  const std::string prefab = config->vehiclePrefabReference.AssetGUID();
  config->vehiclePrefabReference.SetAssetGUID("0123456789abcdef0123456789abcdef");
  auto spawn = suite->SpawnSelectedVehicle();
  // No frame has run since the call, so the cover must go up within the call itself.
  EXPECT_TRUE(ui::runtime::RuntimeUI::IsLoadingActive());
  Await(spawn);
  // Restored ahead of the checks. A timeout in the wait above does not leave the test body, so
  // this line is still reached then.
  config->vehiclePrefabReference.SetAssetGUID(prefab);
  EXPECT_FALSE(ui::runtime::RuntimeUI::IsLoadingActive());
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "failed to load"));
  EXPECT_TRUE(suite->MainPanelShown());
  EXPECT_EQ(suite->CurrentVehicle(), nullptr);
}

// The scene with a car stood at its spawn point and the picker over it.
TEST_F(TestSuiteTest, GoldenTestSuiteScene) {
  SKIP_WITHOUT_GL();
  // Set before the scene loads, and equal to the size rendered below, so the interface is laid out
  // for the picture it is compared with.
  engine::Screen::SetResolution(640, 360);
  auto* suite = LoadScene();
  ASSERT_NE(suite, nullptr);
  // A fixed choice keeps the same car in the picture from run to run.
  suite->SelectVehicle(3);
  auto spawn = suite->SpawnSelectedVehicle();
  Await(spawn);
  suite->ShowMainPanel();
  Frames(60);
  auto image = engine::render::testing::RenderFrame(*world, 640, 360);
  ASSERT_TRUE(image.has_value());
  EXPECT_TRUE(engine::render::testing::MatchesGolden(*image, "devtools/testsuite/tests/golden/test_suite.png"));
}

}  // namespace
}  // namespace devtools::testsuite
