/*
 * Tests shadows at two levels: the cascade arithmetic alone, then whole frames.
 * ComputeShadowCascades turns the settings, an eye and the sun's direction into tiles of one
 * atlas, each with a matrix and a far distance; the first tests check its limits, tiling, coverage
 * and steadiness without a world. The fixture then draws a row of boxes to count shadow calls and
 * copies and, where GL is present, compares a picture with shadows to one without.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/null_render_backend.h"
#include "engine/render/pipeline_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/shadow_cascades.h"
#include "engine/render/testing/golden_image.h"
#include "engine/render/tests/scene_helpers.h"
#include "engine/render/types.h"
#include "engine/testing/world_fixture.h"

using namespace engine;
using namespace engine::render;
using namespace render_test;
namespace golden = engine::render::testing;

namespace {

// Points downwards and is about 0.99 long, so the arithmetic is tested with a direction that is
// not quite a unit vector.
const Vector3 kSunDown{0.3f, -0.8f, 0.5f};

ShadowEye Eye() {
  ShadowEye eye;
  eye.position = {0, 2, -6};
  eye.rotation = Quat::LookRotation(Vector3(0, -0.2f, 1));
  // The angle is vertical and in degrees: the slice test below converts it and widens only x by
  // the aspect.
  eye.fieldOfView = 60;
  eye.aspect = 16.0f / 9.0f;
  eye.nearClip = 0.3f;
  eye.farClip = 1000;
  return eye;
}

// The splits are shares of the shadow distance. At 100 they end the cascades at 10, 30 and 60, and
// the last cascade in use ends at the distance itself, which is why four cascades need only three
// splits.
RenderPipelineSettings Settings(int cascades, int resolution, float distance) {
  RenderPipelineSettings s;
  s.shadowCascades = cascades;
  s.shadowResolution = resolution;
  s.shadowDistance = distance;
  s.cascadeSplits[0] = 0.1f, s.cascadeSplits[1] = 0.3f, s.cascadeSplits[2] = 0.6f;
  return s;
}

TEST(ShadowCascadesTest, NoCascadesNoResolutionOrNoDistanceIsNoShadows) {
  struct Case {
    int cascades, resolution;
    float distance;
  };
  // Each case spoils one value and leaves the others usable. A negative count and a resolution as
  // small as 8 switch shadows off just as zero does.
  for (const Case c : {Case{0, 2048, 100}, Case{2, 0, 100}, Case{2, 2048, 0}, Case{-1, 2048, 100}, Case{2, 8, 100}}) {
    const ShadowFrame frame = ComputeShadowCascades(Settings(c.cascades, c.resolution, c.distance), Eye(), kSunDown);
    EXPECT_FALSE(frame.setup.Enabled()) << c.cascades << " " << c.resolution << " " << c.distance;
  }
  // A direction of zero length stands for a scene without a sun.
  EXPECT_FALSE(ComputeShadowCascades(Settings(2, 1024, 50), Eye(), Vector3(0)).setup.Enabled()) << "no sun";
}

TEST(ShadowCascadesTest, CascadesTileTheAtlasAndEndAtTheirSplits) {
  struct Case {
    int cascades;
    int tile;
    std::vector<float> ends;
  };
  // One cascade gets the whole 2048 atlas. Two or more get tiles of half the side, 1024, even when
  // two of them leave part of the atlas empty.
  const Case cases[] = {
      {1, 2048, {100}},
      {2, 1024, {10, 100}},
      {3, 1024, {10, 30, 100}},
      {4, 1024, {10, 30, 60, 100}},
      {7, 1024, {10, 30, 60, 100}},  // four at most
  };
  for (const Case& c : cases) {
    const ShadowSetup s = ComputeShadowCascades(Settings(c.cascades, 2048, 100), Eye(), kSunDown).setup;
    // Asserted and not just expected, because the loop below uses this count to index the expected
    // ends.
    ASSERT_EQ(s.cascadeCount, static_cast<int>(c.ends.size()));
    for (int i = 0; i < s.cascadeCount; ++i) {
      const ShadowCascade& cascade = s.cascades[static_cast<std::size_t>(i)];
      EXPECT_NEAR(cascade.farDistance, c.ends[static_cast<std::size_t>(i)], 1e-3f) << c.cascades << " #" << i;
      EXPECT_EQ(cascade.tileSize, c.tile);
      EXPECT_LE(cascade.tileX + cascade.tileSize, 2048);
      EXPECT_LE(cascade.tileY + cascade.tileSize, 2048);
      for (int j = 0; j < i; ++j)  // no two tiles overlap
        EXPECT_FALSE(s.cascades[static_cast<std::size_t>(j)].tileX == cascade.tileX &&
                     s.cascades[static_cast<std::size_t>(j)].tileY == cascade.tileY);
    }
  }
  // Splits that do not rise fall back to even shares; the shadow distance stops at the far clip.
  RenderPipelineSettings bad = Settings(2, 1024, 100);
  // 1.5 would end the first cascade at 150, beyond the last one's 100. Even shares for two
  // cascades give 100 / 2 = 50.
  bad.cascadeSplits[0] = 1.5f;
  EXPECT_NEAR(ComputeShadowCascades(bad, Eye(), kSunDown).setup.cascades[0].farDistance, 50.0f, 1e-3f);
  ShadowEye shortSight = Eye();
  shortSight.farClip = 40;
  // The nearer limit wins: 40 from the far clip against 100 from the settings.
  EXPECT_FLOAT_EQ(ComputeShadowCascades(Settings(1, 1024, 100), shortSight, kSunDown).setup.distance, 40.0f);
}

// Every corner of each cascade's slice of the view lands inside its tile, whichever way the eye turns.
TEST(ShadowCascadesTest, EachSliceOfTheViewFallsInsideItsTile) {
  for (float yaw : {0.0f, 37.0f, 90.0f, 200.0f}) {
    ShadowEye eye = Eye();
    eye.rotation = Quat::Euler(10, yaw, 0);
    const ShadowFrame frame = ComputeShadowCascades(Settings(4, 2048, 120), eye, kSunDown);
    // Half the view's height at distance 1; at distance d it is d times that, and half the width
    // is that times the aspect. For 60 degrees it is 0.577, so at 10 m the view reaches 5.77 up
    // and down and 10.26 to each side.
    const float tanHalf = std::tan(eye.fieldOfView * 0.5f * Mathf::Deg2Rad);
    // The first slice starts at the near clip and each later one where the one before ended, so
    // the slices leave no gap along the view.
    float sliceNear = eye.nearClip;
    for (int i = 0; i < 4; ++i) {
      const ShadowCascade& c = frame.setup.cascades[static_cast<std::size_t>(i)];
      // Near and far, left and right, below and above: eight corners per slice. If those are
      // inside the tile, so is the whole slice, since it is convex.
      for (float d : {sliceNear, c.farDistance})
        for (float sx : {-1.0f, 1.0f})
          for (float sy : {-1.0f, 1.0f}) {
            const Vector3 local(sx * d * tanHalf * eye.aspect, sy * d * tanHalf, d);
            const Vector3 corner = eye.position + eye.rotation * local;
            // Used without dividing by w, as suits the parallel projection of a sun. The x and y
            // that come out are shares of the whole atlas, so times 2048 they are texels to
            // compare with the tile's place.
            const Vector4 atlas = c.atlasMatrix * Vector4(corner, 1.0f);
            const float u = atlas.x * 2048.0f, v = atlas.y * 2048.0f;
            // Half a texel of slack absorbs float rounding at the tile's border.
            EXPECT_GE(u, c.tileX - 0.5f) << "yaw " << yaw << " cascade " << i;
            EXPECT_LE(u, c.tileX + c.tileSize + 0.5f) << "yaw " << yaw << " cascade " << i;
            EXPECT_GE(v, c.tileY - 0.5f);
            EXPECT_LE(v, c.tileY + c.tileSize + 0.5f);
            // Depth has to lie strictly between 0 and 1, or the corner would be cut off by the
            // near or far side of the sun's box.
            EXPECT_GT(atlas.z, 0.0f);
            EXPECT_LT(atlas.z, 1.0f);
            EXPECT_TRUE(frame.Touches(i, corner, 0.0f));
          }
      sliceNear = c.farDistance;
    }
  }
}

// A cascade's box moves in whole texels as the eye moves, so standing shadows keep still.
TEST(ShadowCascadesTest, TheBoxMovesInWholeTexels) {
  ShadowEye a = Eye();
  ShadowEye b = a;
  // A slight move, as between two frames of a slow camera.
  b.position += Vector3(0.013f, 0, 0.021f);
  const ShadowSetup sa = ComputeShadowCascades(Settings(1, 1024, 40), a, kSunDown).setup;
  const ShadowSetup sb = ComputeShadowCascades(Settings(1, 1024, 40), b, kSunDown).setup;
  const Vector3 point(3, 0, 7);
  // The same world point goes through both matrices, so any difference comes from the move of the
  // box.
  const Vector4 pa = sa.cascades[0].atlasMatrix * Vector4(point, 1),
                pb = sb.cascades[0].atlasMatrix * Vector4(point, 1);
  // Times the atlas side this is the shift in texels. It may be 0 or any other whole number; a
  // fraction would sample the same edge differently each frame and make it crawl.
  const float shift = (pa.x - pb.x) * 1024.0f;
  EXPECT_NEAR(shift, std::round(shift), 1e-2f);
}

class ShadowPassTest : public engine::testing::WorldFixture {
 protected:
  void SetUp() override {
    RegisterRenderTypes();
    AddShape("Ground", Mesh::Plane(60, 60), {0, 0, 0}, Color(0.35f, 0.55f, 0.3f));
    box = Mesh::Box({1.8f, 1.4f, 4.2f});
    // i * 3 - 7.5 sets the boxes 3 m apart from x = -7.5 to 7.5. A height of 0.7 is half of 1.4,
    // so they stand on the ground. They share one mesh so that each pass can draw them in one
    // call.
    for (int i = 0; i < 6; ++i) AddShape("Traffic", box, {i * 3.0f - 7.5f, 0.7f, 6}, Color::White());
    // Stands far beyond the shadow distance of 60 set in the tests below, yet still counts in the
    // main pass.
    far = AddShape("FarAway", Mesh::Sphere(1), {400, 1, 0}, Color::White());
    AddCamera({0, 5, -6}, {0, 0, 6});
    AddSun({50, -30, 0});
  }
  NullRenderBackend& Backend() { return *World::Current().GetExtension<RenderSystem>().BackendAs<NullRenderBackend>(); }
  RenderPipelineSettings& Pipeline() { return world->GetExtension<RenderPipelineSettings>(); }
  std::shared_ptr<Mesh> box;
  Renderer* far = nullptr;
};

TEST_F(ShadowPassTest, OffDrawsNoShadowPassAtAll) {
  Pipeline().shadowCascades = 0;
  Frames(3);
  // Zero means that the pass is left out, not that it runs with nothing to draw.
  EXPECT_EQ(Backend().ShadowPasses(), 0);
  EXPECT_EQ(Backend().LastFrameShadowCalls(), 0);
  EXPECT_FALSE(Backend().LastView().shadows.Enabled());
  EXPECT_EQ(World::Current().GetExtension<RenderSystem>().ShadowDrawCallsLastFrame(), 0);
}

TEST_F(ShadowPassTest, EachCascadeDrawsItsCastersAndABatchStaysOneCall) {
  Pipeline().shadowCascades = 2;
  Pipeline().shadowDistance = 60;
  // The first cascade ends at 0.2 * 60 = 12 m and the second at 60 m.
  Pipeline().cascadeSplits[0] = 0.2f;
  Frames(1);
  auto& system = World::Current().GetExtension<RenderSystem>();
  EXPECT_EQ(Backend().ShadowPasses(), 1);
  EXPECT_EQ(system.ShadowsLastFrame().cascadeCount, 2);
  EXPECT_TRUE(Backend().LastView().shadows.Enabled()) << "the view carries the cascades to the lookups";
  // The far cascade holds the ground and all six boxes in one instanced call; the sphere 400 m
  // off throws nothing into either cascade.
  EXPECT_EQ(Backend().LastFrameShadowCopies(1), 7);
  // The far cascade takes two calls, ground and boxes. The near one adds one or two, depending on
  // whether the boxes reach into it, so the total is 3 or 4.
  EXPECT_LE(system.ShadowDrawCallsLastFrame(), 4);
  EXPECT_GE(system.ShadowDrawCallsLastFrame(), 3);
  // The main pass is unchanged by the shadow pass: ground, one batch, the sphere.
  EXPECT_EQ(system.DrawCallsLastFrame(), 3);
  (void)far;
}

// The shadow map darkens the ground beside a box on the side away from the sun, and only
// there: the same frame without shadows is lit everywhere.
TEST_F(ShadowPassTest, TheGroundIsDarkerInTheBoxsShadow) {
  // The pictures below need a real GL device, so the test is skipped on machines without one.
  SKIP_WITHOUT_GL();
  Pipeline().shadowCascades = 1;
  Pipeline().shadowDistance = 60;
  // Both pictures show the same world at the same size and differ only in the cascade count, so a
  // pixel that changes between them does so because of the shadows.
  auto lit = golden::RenderFrame(*world, 320, 180);
  Pipeline().shadowCascades = 0;
  auto plain = golden::RenderFrame(*world, 320, 180);
  // Either picture may come back empty, so this has to stop the test before they are read.
  ASSERT_TRUE(lit && plain);
  int darker = 0, lighter = 0;
  for (int y = 0; y < 180; ++y)
    for (int x = 0; x < 320; ++x) {
      // Compares channel 1, green, the strongest part of the ground's colour and so the one where
      // a shadow shows most.
      const int a = lit->At(x, y)[1], b = plain->At(x, y)[1];
      // A margin of 12 steps keeps small rounding differences out of both counts: 80 against 100
      // counts as darker, 90 against 100 does not.
      darker += a + 12 < b;
      lighter += a > b + 12;
    }
  // A low bar, 60 of 320 * 180 = 57600 pixels: it proves that shadows exist, while the golden
  // picture below checks their shape and place.
  EXPECT_GT(darker, 60) << "shadows fall somewhere";
  EXPECT_EQ(lighter, 0) << "shadows only take light away";
  EXPECT_TRUE(golden::MatchesGolden(*lit, "engine/render/tests/golden/shadow_boxes.png"));
}

}  // namespace
