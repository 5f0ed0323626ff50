#include <gtest/gtest.h>

#include "devtools/options/debug_options.h"
#include "devtools/panels/debug_panels.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/debugui/debug_ui.h"
#include "engine/render/testing/golden_image.h"
#include "engine/testing/scene/physics_scene.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "traffic/ai/vehicle_ai_fsm.h"

namespace devtools::panels {
namespace {

class DebugPanelsTest : public engine::testing::PhysicsSceneFixture {
 protected:
  DebugPanelsTest() {
    engine::testing::MakeGround({});
    player = engine::testing::MakeCar({0, 0.6f, 0});
  }
  engine::vehiclekit::VehicleController* player = nullptr;
};

TEST_F(DebugPanelsTest, TheWheelPanelReadsTheChosenWheel) {
  Steps(90);
  const auto lines = WheelPanelLines(player, 2);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Is Grounded: True");
  EXPECT_TRUE(lines[1].starts_with("Load: ")) << lines[1];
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
  auto* near = engine::testing::MakeCar({4, 0.6f, 3});
  // The registry lists machines as they are made: far's comes last.
  drivers.CreateFSM()->Setup(player);
  drivers.CreateFSM()->Setup(near);
  auto farDriver = drivers.CreateFSM();
  farDriver->Setup(far);
  farDriver->targetLane = 2;
  farDriver->SetMaxTargetSpeed(120);
  drivers.AddEmptyEntry();
  const auto reading = ReadComputerDriver(drivers, player);
  ASSERT_TRUE(reading.has_value());
  const auto lines = AIPanelLines(reading);
  EXPECT_EQ(lines[0], "Distance: 30.0");
  EXPECT_EQ(lines[1], "Lane: 2");
  EXPECT_EQ(lines[3], "Speed Cap: 120");
}

TEST_F(DebugPanelsTest, TheWheelPanelFollowsTheOptionsSwitchAndIsDrawnOverTheFrame) {
  auto& panels = world->GetExtension<DebugPanels>();
  auto& ui = world->GetExtension<engine::debugui::DebugUi>();
  EXPECT_FALSE(panels.WheelVisible());
  options::DebugOptions options;
  options.SetWheelDebug(true);
  EXPECT_TRUE(panels.WheelVisible());
  EXPECT_TRUE(ui.IsVisible());
  Frames(1);
  EXPECT_EQ(panels.WheelLines(), std::vector<std::string>{"No car"});  // no level services here
  options.SetWheelDebug(false);
  EXPECT_FALSE(ui.IsVisible());
}

}  // namespace
}  // namespace devtools::panels

namespace devtools::panels {
namespace {

// Both panels over a frame, reading a resting car and a computer driver 30 m ahead.
TEST_F(DebugPanelsTest, GoldenPanels) {
  SKIP_WITHOUT_GL();
  traffic::ai::VehicleAIFSMRegistry drivers;
  auto* other = engine::testing::MakeCar({0, 0.6f, 30});
  auto driver = drivers.CreateFSM();
  driver->Setup(other);
  driver->targetLane = 1;
  driver->SetMaxTargetSpeed(110);
  Steps(90);
  auto& panels = world->GetExtension<DebugPanels>();
  panels.playerSource = [this] { return player; };
  panels.driversSource = [&] { return &drivers; };
  panels.SetAIVisible(true);
  panels.SelectWheel(1);
  panels.SetWheelVisible(true);
  engine::Screen::SetResolution(640, 480);
  Frames(2);
  auto image = engine::render::testing::RenderFrame(*world, 640, 480);
  ASSERT_TRUE(image.has_value());
  EXPECT_TRUE(engine::render::testing::MatchesGolden(*image, "devtools/panels/tests/golden/panels.png"));
}

}  // namespace
}  // namespace devtools::panels
