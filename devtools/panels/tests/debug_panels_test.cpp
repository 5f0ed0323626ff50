/*
 * Checks the panels at three levels: the text functions on their own, the DebugPanels extension
 * following the options switches, and whole rendered frames compared with stored pictures. The
 * fixture puts the player's car on a ground in a physics scene. Tests of the text functions pass
 * cars, drivers and input in directly, while tests of the extension run frames, because its lines
 * are filled only when it draws.
 */
#include <gtest/gtest.h>

#include "devtools/options/debug_options.h"
#include "devtools/panels/debug_panels.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/core/game_object.h"
#include "engine/debugui/debug_ui.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/render/testing/golden_image.h"
#include "engine/testing/scene/physics_scene.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "traffic/ai/vehicle_ai_fsm.h"
#include "vehicle/input/vehicle_input_provider.h"

namespace devtools::panels {
namespace {

class DebugPanelsTest : public engine::testing::PhysicsSceneFixture {
 protected:
  DebugPanelsTest() {
    engine::testing::MakeGround({});
    // Placed slightly above the ground, so tests that need it at rest run physics steps first.
    player = engine::testing::MakeCar({0, 0.6f, 0});
  }
  engine::vehiclekit::VehicleController* player = nullptr;
};

TEST_F(DebugPanelsTest, TheWheelPanelReadsTheChosenWheel) {
  // Gives the car time to drop and settle; before that the wheel might be in the air and carry no
  // load.
  Steps(90);
  const auto lines = WheelPanelLines(player, 2);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Is Grounded: True");
  EXPECT_TRUE(lines[1].starts_with("Load: ")) << lines[1];
  // The six characters cut off are "Load: ", which leaves the number.
  EXPECT_GT(std::stof(lines[1].substr(6)), 100.0f);  // a resting car's weight is on it
  EXPECT_TRUE(lines[2].starts_with("Slip: ")) << lines[2];
  EXPECT_EQ(WheelPanelLines(player, 7), std::vector<std::string>{"No wheel 7"});
  EXPECT_EQ(WheelPanelLines(nullptr, 0), std::vector<std::string>{"No car"});
}

// The driver shown is the last listed one with a car that is not the player's; with none, -1.
TEST_F(DebugPanelsTest, TheAIPanelShowsTheLastComputerDriver) {
  traffic::ai::VehicleAIFSMRegistry drivers;
  EXPECT_EQ(AIPanelLines(ReadComputerDriver(drivers, player)),
            (std::vector<std::string>{"Distance: -1", "Lane: -1", "State: -", "Speed Cap: -1", "Speed: -1"}));
  auto* far = engine::testing::MakeCar({0, 0.6f, 30});
  // 4 across and 3 ahead is 5 m from the player. Picking the closest driver instead of the last
  // would give "Distance: 5.0" below.
  auto* near = engine::testing::MakeCar({4, 0.6f, 3});
  // The registry lists machines as they are made: far's comes last.
  drivers.CreateFSM()->Setup(player);
  drivers.CreateFSM()->Setup(near);
  auto farDriver = drivers.CreateFSM();
  farDriver->Setup(far);
  farDriver->targetLane = 2;
  farDriver->SetMaxTargetSpeed(120);
  // An empty entry after the expected driver must be passed over, neither read nor taken as the
  // last one.
  drivers.AddEmptyEntry();
  const auto reading = ReadComputerDriver(drivers, player);
  ASSERT_TRUE(reading.has_value());
  const auto lines = AIPanelLines(reading);
  // Both cars have the same x and height and no step has moved them, so the distance is just the
  // 30 along z.
  EXPECT_EQ(lines[0], "Distance: 30.0");
  EXPECT_EQ(lines[1], "Lane: 2");
  EXPECT_EQ(lines[3], "Speed Cap: 120");
}

TEST_F(DebugPanelsTest, TheWheelPanelFollowsTheOptionsSwitchAndIsDrawnOverTheFrame) {
  // Creates the panels before the switch is set, since the event reaches only those already
  // subscribed.
  auto& panels = world->GetExtension<DebugPanels>();
  auto& ui = world->GetExtension<engine::debugui::DebugUi>();
  EXPECT_FALSE(panels.WheelVisible());
  options::DebugOptions options;
  options.SetWheelDebug(true);
  EXPECT_TRUE(panels.WheelVisible());
  EXPECT_TRUE(ui.IsVisible());
  // Setting the switch only marks the panel visible; its lines are written when a frame is drawn.
  Frames(1);
  EXPECT_EQ(panels.WheelLines(), std::vector<std::string>{"No car"});  // no level services here
  options.SetWheelDebug(false);
  // No frame is needed for hiding: the wheel panel was the only one on, so the UI is released at
  // once.
  EXPECT_FALSE(ui.IsVisible());
}

// Without a gyroscope only the support line changes; without a touch input provider the rate
// lines follow and the rest keep their last texts; with both every line is written.
TEST_F(DebugPanelsTest, TheGyroscopePanelWritesWhatTheDeviceAndTheProviderHave) {
  auto& input = world->GetExtension<engine::input::InputSystem>();
  auto& script = *input.BackendAs<engine::input::ScriptedInputBackend>();
  input.Gyro().SetEnabled(true);
  engine::input::DeviceMotion motion;
  motion.rotationRate = {0.5f, -1.25f, 2};
  motion.rotationRateUnbiased = {0.25f, 0, -0.125f};
  motion.attitude = glm::angleAxis(glm::radians(-30.0f), glm::vec3{0, 0, 1});
  // Scripted for the coming frame, so the single frame run next makes it the current reading.
  script.SetMotion(world->GetTime().frameCount + 1, motion);
  Frames(1);
  std::vector<std::string> lines;
  script.SetGyroscopeSupported(false);
  UpdateGyroPanelLines(lines, input, nullptr, 3.7f);
  EXPECT_EQ(lines[0], "Device Supports Gyro: False");
  // The motion is already there, so the empty line comes from the missing support and not from
  // missing data.
  EXPECT_EQ(lines[1], "");
  script.SetGyroscopeSupported(true);
  // An invented older text, unlike the real attitude, so that an unwanted rewrite would show.
  lines[3] = "Gyro Attitude: (1.00, 2.00, 3.00)";
  UpdateGyroPanelLines(lines, input, nullptr, 3.7f);
  EXPECT_EQ(lines[0], "Device Supports Gyro: True");
  EXPECT_EQ(lines[1], "Rotation Rate: (0.50, -1.25, 2.00)");
  // -0.125 lies exactly between two roundings and goes to the even digit, -0.12.
  EXPECT_EQ(lines[2], "Rotation Rate Unb: (0.25, 0.00, -0.12)");
  EXPECT_EQ(lines[3], "Gyro Attitude: (1.00, 2.00, 3.00)");  // left as it was
  auto* provider =
      engine::GameObject::Create("Controls")->AddComponent<vehicle::input::MobileVehicleInputProviderForPrototype>();
  UpdateGyroPanelLines(lines, input, provider, 3.7f);
  // The device is turned by -30 degrees about z, which is wrapped to 330; the other two angles
  // print without a minus sign.
  EXPECT_EQ(lines[3], "Gyro Attitude: (0.00, 0.00, 330.00)");
  EXPECT_EQ(lines[4], "Yaw: 330");
  EXPECT_EQ(lines[5], "Tilt Sensitivity: 3.7");
  // The provider has just been made and no frame has run since, so it has no steering to report
  // yet.
  EXPECT_EQ(lines[6], "Final Input: 0");
}

TEST_F(DebugPanelsTest, TheGyroscopePanelFollowsTheOptionsSwitch) {
  auto& panels = world->GetExtension<DebugPanels>();
  options::DebugOptions options;
  options.SetGyroscopeDebug(true);
  EXPECT_TRUE(panels.GyroVisible());
  Frames(1);
  // Stops the test here if the count is wrong, because the next line reads the first element.
  ASSERT_EQ(panels.GyroLines().size(), 7u);
  EXPECT_EQ(panels.GyroLines()[0], "Device Supports Gyro: True");
  options.SetGyroscopeDebug(false);
  EXPECT_FALSE(panels.GyroVisible());
  EXPECT_FALSE(world->GetExtension<engine::debugui::DebugUi>().IsVisible());
}

}  // namespace
}  // namespace devtools::panels

namespace devtools::panels {
namespace {

// Both panels over a frame, reading a resting car and a computer driver 30 m ahead.
TEST_F(DebugPanelsTest, GoldenPanels) {
  // Comes first, so that a machine without OpenGL skips the test before anything is set up.
  SKIP_WITHOUT_GL();
  traffic::ai::VehicleAIFSMRegistry drivers;
  auto* other = engine::testing::MakeCar({0, 0.6f, 30});
  auto driver = drivers.CreateFSM();
  driver->Setup(other);
  driver->targetLane = 1;
  driver->SetMaxTargetSpeed(110);
  // Lets both cars come to rest, so that load, slip and spring values in the picture are steady.
  Steps(90);
  auto& panels = world->GetExtension<DebugPanels>();
  // Takes the place of the default lookup, which would find no level services here and draw "No
  // car".
  panels.playerSource = [this] { return player; };
  panels.driversSource = [&] { return &drivers; };
  panels.SetAIVisible(true);
  panels.SelectWheel(1);
  panels.SetWheelVisible(true);
  // Set before the frames run, because the panels take their position from the screen's width.
  engine::Screen::SetResolution(640, 480);
  // ImGui sizes a self-fitting window from what it drew the frame before, so a single frame would
  // not show the final size.
  Frames(2);
  auto image = engine::render::testing::RenderFrame(*world, 640, 480);
  // The picture is dereferenced next, so a failed render has to end the test here.
  ASSERT_TRUE(image.has_value());
  EXPECT_TRUE(engine::render::testing::MatchesGolden(*image, "devtools/panels/tests/golden/panels.png"));
}

// The gyroscope panel over a frame, the device turned a little to the right.
TEST_F(DebugPanelsTest, GoldenGyroscopePanel) {
  SKIP_WITHOUT_GL();
  auto& input = world->GetExtension<engine::input::InputSystem>();
  input.Gyro().SetEnabled(true);
  engine::input::DeviceMotion motion;
  motion.rotationRate = {0.12f, -0.4f, 1.5f};
  motion.rotationRateUnbiased = {0.1f, -0.38f, 1.45f};
  // -12 degrees about z appears in the picture as a yaw of about 348.
  motion.attitude = glm::angleAxis(glm::radians(-12.0f), glm::vec3{0, 0, 1});
  // Meant for the first of the two frames run below.
  input.BackendAs<engine::input::ScriptedInputBackend>()->SetMotion(world->GetTime().frameCount + 1, motion);
  // The panel finds this provider by searching the world; without it the last four lines would
  // stay blank.
  engine::GameObject::Create("Controls")->AddComponent<vehicle::input::MobileVehicleInputProviderForPrototype>();
  auto& panels = world->GetExtension<DebugPanels>();
  panels.SetGyroVisible(true);
  engine::Screen::SetResolution(640, 480);
  Frames(2);
  auto image = engine::render::testing::RenderFrame(*world, 640, 480);
  ASSERT_TRUE(image.has_value());
  EXPECT_TRUE(engine::render::testing::MatchesGolden(*image, "devtools/panels/tests/golden/gyroscope_panel.png"));
}

}  // namespace
}  // namespace devtools::panels
