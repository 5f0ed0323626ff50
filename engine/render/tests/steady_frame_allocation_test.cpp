// A frame whose draws change places (cars passing each other, renderers coming and going)
// allocates nothing once the renderer has drawn as many slots before: each per-draw copy of a
// slot's values has room for any material's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/alloccount/alloc_counter.h"
#include "engine/core/world.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/tests/scene_helpers.h"
#include "engine/testing/world_fixture.h"

using namespace engine;
using namespace engine::render;
using namespace render_test;

namespace {

class SteadyRenderFrames : public engine::testing::WorldFixture {
 protected:
  void SetUp() override { RegisterRenderTypes(); }
};

TEST_F(SteadyRenderFrames, DrawsTakingOtherSlotsValuesAllocateNothing) {
  AddCamera({0, 0, 0}, {0, 0, 1});
  Material plain("Plain"), rich("Rich");
  for (int i = 0; i < 10; ++i) rich.SetFloat("_Detail" + std::to_string(i), static_cast<float>(i));
  auto box = Mesh::Box({1, 1, 1});
  std::vector<Renderer*> shapes;
  for (int i = 0; i < 6; ++i)
    shapes.push_back(AddShape("shape", box, {0, 0, 5.0f + 2.0f * static_cast<float>(i)}, Color::White(),
                              i % 2 == 0 ? &plain : &rich));
  Frames(1);
  const auto& backend = *World::Current().GetExtension<RenderSystem>().BackendAs<NullRenderBackend>();
  ASSERT_EQ(backend.LastFrameDraws().size(), 6u);

  const long long before = engine::alloccount::g_allocations.load();
  for (int round = 0; round < 4; ++round) {
    // The far ones come nearest: the sorted draws swap their plain and rich values.
    for (int i = 0; i < 6; ++i) {
      const float z = round % 2 == 0 ? 20.0f - 2.0f * static_cast<float>(i) : 5.0f + 2.0f * static_cast<float>(i);
      shapes[static_cast<std::size_t>(i)]->GetTransform()->SetPosition({0, 0, z});
    }
    Frames(1);
    // The first renderer leaves and comes back: every slot after it moves up one and back.
    shapes[0]->SetEnabled(false);
    Frames(1);
    shapes[0]->SetEnabled(true);
    Frames(1);
  }
  const long long made = engine::alloccount::g_allocations.load() - before;
  EXPECT_EQ(made, 0);
  EXPECT_EQ(backend.LastFrameDraws().size(), 6u);
}

}  // namespace
