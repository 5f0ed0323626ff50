#include <gtest/gtest.h>

#include "devtools/console/debug_console.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/debugui/debug_ui.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/testing/golden_image.h"
#include "engine/testing/world_fixture.h"
#include "vehicle/input/control_widgets.h"

namespace devtools::console {
namespace {

class DebugConsoleTest : public engine::testing::WorldFixture {
 protected:
  engine::input::ScriptedInputBackend& Script() {
    return *world->GetExtension<engine::input::InputSystem>().BackendAs<engine::input::ScriptedInputBackend>();
  }
  std::int64_t Next() { return world->GetTime().frameCount + 1; }
  DebugConsole& console = world->GetExtension<DebugConsole>();
};

TEST_F(DebugConsoleTest, F1OrAThreeFingerTapOpensAndClosesIt) {
  EXPECT_FALSE(console.IsOpen());
  Script().KeyDown(Next(), engine::input::KeyCode::F1);
  Frames(1);
  EXPECT_TRUE(console.IsOpen());
  Script().KeyUp(Next(), engine::input::KeyCode::F1);
  Frames(1);
  EXPECT_TRUE(console.IsOpen());
  const auto at = Next();
  Script().TouchDown(at, 1, {100, 100});
  Script().TouchDown(at, 2, {150, 100});
  Frames(1);
  EXPECT_TRUE(console.IsOpen());  // two fingers are not the gesture
  Script().TouchDown(Next(), 3, {200, 100});
  Frames(3);  // held down: one toggle
  EXPECT_FALSE(console.IsOpen());
}

// Open, the page is drawn over the interface every frame; closed, nothing is.
TEST_F(DebugConsoleTest, TheOpenPageIsTheOverlayOfTheFrame) {
  auto& render = world->GetExtension<engine::render::RenderSystem>();
  console.SetOpen(true);
  Frames(2);
  ASSERT_EQ(render.GetOverlayDrawList(), &world->GetExtension<engine::debugui::DebugUi>().DrawList());
  EXPECT_GT(render.GetOverlayDrawList()->commands.size(), 0u);
  console.SetOpen(false);
  Frames(1);
  EXPECT_EQ(render.GetOverlayDrawList(), nullptr);
}

// A tap on a button of the page runs its entry, as the mouse or a finger does in a window.
TEST_F(DebugConsoleTest, ATapOnAButtonRunsItsEntry) {
  engine::Application::SetTargetFrameRate(30);
  engine::Screen::SetResolution(640, 720);
  console.SetOpen(true);
  Frames(2);
  const glm::vec2 at{100, 720 - 1 - 251};  // "Set Target Frame Rate 60", counted from the bottom
  Script().TouchDown(Next(), 0, at);
  Frames(2);
  Script().TouchUp(Next(), 0, at);
  Frames(2);
  EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
}

TEST_F(DebugConsoleTest, GoldenOptionsPage) {
  SKIP_WITHOUT_GL();
  engine::GameObject::Create("GasBrake")->AddComponent<vehicle::input::GasBrakeController>();
  console.SetOpen(true);
  engine::Screen::SetResolution(640, 720);
  Frames(3);
  auto image = engine::render::testing::RenderFrame(*world, 640, 720);
  ASSERT_TRUE(image.has_value());
  EXPECT_TRUE(engine::render::testing::MatchesGolden(*image, "devtools/console/tests/golden/options_page.png"));
}

}  // namespace
}  // namespace devtools::console
