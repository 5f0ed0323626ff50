#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/renderer_features.h"
#include "engine/render/testing/golden_image.h"
#include "engine/render/tests/scene_helpers.h"
#include "engine/render/types.h"
#include "engine/testing/world_fixture.h"

using namespace engine;
using namespace engine::render;
using namespace render_test;
namespace golden = engine::render::testing;

namespace {

class BlurPassTest : public engine::testing::WorldFixture {
 protected:
  void SetUp() override { RegisterRenderTypes(); }
  void TearDown() override { RendererData::Shared().SetActive(RendererData::kBlurBackground, false); }
  // How far a row of the picture runs between its darkest and lightest neighbours, at most.
  static int SharpestStep(const Image& image, int y) {
    int step = 0;
    for (int x = 1; x < image.width; ++x)
      for (int c = 0; c < 3; ++c) step = std::max(step, std::abs(image.At(x, y)[c] - image.At(x - 1, y)[c]));
    return step;
  }
};

TEST(RendererFeatures, AreSwitchedByNameAndAnUnknownNameSwitchesNothing) {
  RendererData data;
  EXPECT_FALSE(data.IsActive(RendererData::kBlurBackground));
  EXPECT_TRUE(data.SetActive("BlurBackground", true));
  EXPECT_TRUE(data.IsActive("BlurBackground"));
  EXPECT_FALSE(data.SetActive("Bloom", true));
  EXPECT_FALSE(data.IsActive("Bloom"));
  EXPECT_TRUE(data.SetActive("BlurBackground", false));
  EXPECT_FALSE(data.IsActive("BlurBackground"));
}

// A yellow post against the sky: sharp edges, softened once the blur is on, sharp again after.
TEST_F(BlurPassTest, TheBlurFeatureSoftensTheWorldAndOnlyWhileItIsOn) {
  SKIP_WITHOUT_GL();
  AddCamera({0, 0, -6}, {0, 0, 0});
  AddSun({90, 0, 0});
  AddShape("Post", Mesh::Box({0.5f, 10, 0.5f}), {0, 0, 0}, Color(1, 1, 0));
  auto sharp = golden::RenderFrame(*world, 160, 90);
  ASSERT_TRUE(sharp);
  const int sharpStep = SharpestStep(*sharp, 45);
  EXPECT_GT(sharpStep, 60);

  RendererData::Shared().SetActive(RendererData::kBlurBackground, true);
  auto blurred = golden::RenderFrame(*world, 160, 90);
  ASSERT_TRUE(blurred);
  EXPECT_LT(SharpestStep(*blurred, 45), sharpStep / 3);
  // Blurred, not darkened or moved: the post's middle keeps its colour.
  EXPECT_NEAR(blurred->At(80, 45)[0], sharp->At(80, 45)[0], 40);

  RendererData::Shared().SetActive(RendererData::kBlurBackground, false);
  auto again = golden::RenderFrame(*world, 160, 90);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->rgba, sharp->rgba);
}

}  // namespace
