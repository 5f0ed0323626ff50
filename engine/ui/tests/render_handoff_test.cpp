/*
 * Runs one frame with a single image on a canvas and checks that the render backend was handed the
 * interface system's draw list for that frame.
 */
#include <gtest/gtest.h>

#include "engine/core/screen.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_system.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/tests/ui_test_helpers.h"
#include "engine/ui/types.h"
#include "engine/ui/ui_system.h"
#include "engine/core/world.h"

namespace engine::ui {
namespace {

class RenderHandoffTest : public engine::testing::WorldFixture {
 protected:
  RenderHandoffTest() {
    RegisterUiTypes();
    Screen::SetResolution(640, 360);
  }
};

TEST_F(RenderHandoffTest, TheRendererDrawsTheFramesInterfaceList) {
  Canvas* canvas = testing::MakeCanvas("Canvas");
  testing::MakeImage("Panel", canvas->GetTransform(), {10, 10}, {50, 40})->SetColor({0, 1, 0, 1});
  Frames(1);
  auto* backend = World::Current().GetExtension<render::RenderSystem>().BackendAs<render::NullRenderBackend>();
  ASSERT_NE(backend, nullptr);
  // Compares addresses: the backend must get the system's own list and not a copy. As that address
  // is never null, this also guards the dereference below.
  ASSERT_EQ(backend->LastUiDrawList(), &World::Current().GetExtension<UiSystem>().DrawList());
  EXPECT_EQ(backend->LastUiDrawList()->commands.size(), 1u);  // built before this frame's render step
}

}  // namespace
}  // namespace engine::ui
