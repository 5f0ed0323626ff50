/*
 * Renders fixed scenes at 320 by 180 and compares each picture with a stored PNG. Each test builds
 * the street scene, adds what it is about, renders one frame and hands the result to
 * MatchesGolden; without GL it is skipped.
 */
#include <gtest/gtest.h>

#include "engine/render/gl_render_backend.h"
#include "engine/render/pipeline_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/testing/golden_image.h"
#include "engine/render/tests/scene_helpers.h"
#include "engine/render/types.h"
#include "engine/testing/world_fixture.h"
#include "engine/core/world.h"

using namespace engine;
using namespace engine::render;
using namespace render_test;
namespace golden = engine::render::testing;

namespace {

class GoldenTest : public engine::testing::WorldFixture {
 protected:
  void SetUp() override { RegisterRenderTypes(); }
};

TEST_F(GoldenTest, StreetSceneWithCarSphereAndRoad) {
  SKIP_WITHOUT_GL();
  BuildStreetScene();
  auto image = golden::RenderFrame(*world, 320, 180);
  ASSERT_TRUE(image);
  EXPECT_TRUE(golden::MatchesGolden(*image, "engine/render/tests/golden/street_scene.png"));
}

TEST_F(GoldenTest, TransparentSphereOverCarAndHalfRenderScale) {
  SKIP_WITHOUT_GL();
  BuildStreetScene();
  Material glass("Glass");
  // The glass goes into the transparent range of queues, and its colour below has alpha 0.45, so
  // the car should show through it.
  glass.SetRenderQueue(Material::TransparentQueue + 500);
  AddShape("Glass", Mesh::Sphere(2.4f), {0, 1.0f, -1.0f}, Color(1.0f, 1.0f, 0.3f, 0.45f), &glass);
  world->GetExtension<RenderPipelineSettings>().renderScale = 0.5f;
  auto image = golden::RenderFrame(*world, 320, 180);
  ASSERT_TRUE(image);
  EXPECT_TRUE(golden::MatchesGolden(*image, "engine/render/tests/golden/street_scene_glass_half_scale.png"));
}

TEST_F(GoldenTest, HandMadeInterfaceListOverTheWorld) {
  SKIP_WITHOUT_GL();
  BuildStreetScene();
  // The list holds only a pointer to this texture, so ring has to outlive the frame. Its id 7 is
  // what the second command refers to.
  UiTexture ring = RingTexture(7, 32);
  UiDrawList list;
  list.textures.push_back(&ring);
  list.AddQuad(10, 10, 120, 40, 0x202840E0);  // panel
  list.AddQuad(20, 20, 40, 20, 0xFF3030FF);   // red
  list.AddQuad(70, 20, 40, 20, 0x30FF30FF);   // green
  AddCommand(list, 0, 0);
  // Taken before the quad is added, so the next command starts at that quad's indices and not at
  // the panel's.
  std::uint32_t first = static_cast<std::uint32_t>(list.indices.size());
  list.AddQuad(200, 20, 64, 64, 0xFFD020FF);  // yellow ring from coverage
  AddCommand(list, first, 7);
  first = static_cast<std::uint32_t>(list.indices.size());
  list.AddQuad(150, 110, 160, 60, 0x2060FF80);  // half-transparent blue, clipped to its left half
  // The clip spans x 150 to 230 while the quad spans 150 to 310, which leaves the left 80 of its
  // 160 pixels.
  AddCommand(list, first, 0, 150, 100, 80, 80);
  World::Current().GetExtension<RenderSystem>().SetUiDrawList(&list);
  world->GetExtension<RenderPipelineSettings>().renderScale = 0.5f;  // the interface stays sharp
  auto image = golden::RenderFrame(*world, 320, 180);
  // Detached before the assertion, which may leave the test early while list and ring are about to
  // go out of scope.
  World::Current().GetExtension<RenderSystem>().SetUiDrawList(nullptr);
  ASSERT_TRUE(image);
  EXPECT_TRUE(golden::MatchesGolden(*image, "engine/render/tests/golden/interface_list.png"));
}

}  // namespace
