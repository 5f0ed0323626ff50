#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/gl_render_backend.h"
#include "engine/render/reflection_probe.h"
#include "engine/render/render_system.h"
#include "engine/render/testing/golden_image.h"
#include "engine/render/tests/scene_helpers.h"
#include "engine/render/types.h"
#include "engine/testing/world_fixture.h"

using namespace engine;
using namespace engine::render;
using namespace render_test;
namespace golden = engine::render::testing;

namespace {

// A dark grey ball in front of the camera and a red wall behind the camera, out of its sight:
// only a mirror shows the wall. A probe stands between camera and ball.
class GlReflectionProbeTest : public engine::testing::WorldFixture {
 protected:
  void SetUp() override {
    RegisterRenderTypes();
    AddCamera({0, 0, -6}, {0, 0, 0});
    paint = Material::Create("Paint");
    ball = AddShape("Ball", Mesh::Sphere(3.0f), {0, 0, 0}, Color(0.2f, 0.2f, 0.2f), paint);
    AddShape("Wall", Mesh::Box({60, 60, 1}), {0, 0, -20}, Color(1, 0, 0));
    auto* go = GameObject::Create("Probe");
    go->GetTransform()->SetPosition({0, 0, -3});
    probe = go->AddComponent<ReflectionProbe>();
  }
  // The red of the ball's middle, facing the camera (and so the wall).
  int BallRed() {
    auto image = golden::RenderFrame(*world, 48, 48);
    EXPECT_TRUE(image);
    return image ? image->At(24, 24)[0] : -1;
  }
  GlRenderBackend& Gl() { return *World::Current().GetExtension<RenderSystem>().BackendAs<GlRenderBackend>(); }

  Material* paint = nullptr;
  Renderer* ball = nullptr;
  ReflectionProbe* probe = nullptr;
};

TEST_F(GlReflectionProbeTest, ShinyPaintMirrorsTheProbesCaptureAndNothingBeforeIt) {
  SKIP_WITHOUT_GL();
  paint->SetFloat("_Real_Time_Reflection", 1.0f);
  const int unasked = BallRed();
  EXPECT_EQ(Gl().ReflectionCubeCount(), 0u);

  probe->RenderProbe();
  const int mirrored = BallRed();
  EXPECT_EQ(Gl().ReflectionCubeCount(), 1u);
  EXPECT_GT(mirrored, unasked + 8) << "the wall behind the camera shows in the ball";
  EXPECT_EQ(BallRed(), mirrored) << "the cube stays after its one capture";

  paint->SetFloat("_Real_Time_Reflection", 0.0f);  // the preset's reflections off
  EXPECT_NEAR(BallRed(), unasked, 2);

  paint->SetFloat("_Real_Time_Reflection", 1.0f);
  Object::Destroy(probe->GetGameObject());
  Frames(1);
  EXPECT_EQ(Gl().ReflectionCubeCount(), 0u);
  EXPECT_NEAR(BallRed(), unasked, 2);
}

// The wall stands 16.5 m from the probe: a probe that sees 10 m mirrors the sky there instead.
TEST_F(GlReflectionProbeTest, WhatLiesBeyondTheProbesReachIsNotMirrored) {
  SKIP_WITHOUT_GL();
  paint->SetFloat("_Real_Time_Reflection", 1.0f);
  probe->SetFarClipPlane(10);
  probe->RenderProbe();
  auto shortSight = golden::RenderFrame(*world, 48, 48);
  probe->SetFarClipPlane(300);
  probe->RenderProbe();
  auto longSight = golden::RenderFrame(*world, 48, 48);
  ASSERT_TRUE(shortSight && longSight);
  EXPECT_GT(shortSight->At(24, 24)[1], longSight->At(24, 24)[1] + 8) << "sky, not the red wall";
}

// A second probe far off, shut in a small green box beside a second spot: the ball mirrors
// whichever captured probe is nearest to it.
TEST_F(GlReflectionProbeTest, TheBallMirrorsTheProbeNearestToIt) {
  SKIP_WITHOUT_GL();
  paint->SetFloat("_Real_Time_Reflection", 1.0f);
  const Vector3 away(200, 0, 0);
  auto* boxed = GameObject::Create("BoxedProbe");
  boxed->GetTransform()->SetPosition(away + Vector3(3, 0, 0));
  auto* other = boxed->AddComponent<ReflectionProbe>();
  AddShape("GreenBox", Mesh::Box({1, 1, 1}), away + Vector3(3, 0, 0), Color(0, 1, 0));
  probe->RenderProbe();
  other->RenderProbe();
  auto home = golden::RenderFrame(*world, 48, 48);
  ASSERT_TRUE(home);
  EXPECT_EQ(Gl().ReflectionCubeCount(), 2u);

  // Ball and camera move together to the boxed probe, 3 m from it and 200 m from the first.
  ball->GetTransform()->SetPosition(away);
  camera::Camera::Main()->GetTransform()->SetPosition(away + Vector3(0, 0, -6));
  auto there = golden::RenderFrame(*world, 48, 48);
  ASSERT_TRUE(there);
  const std::uint8_t* h = home->At(24, 24);
  const std::uint8_t* t = there->At(24, 24);
  EXPECT_GT(h[0], h[1] + 8) << "at home the ball mirrors the red wall";
  EXPECT_GT(t[1], t[0] + 8) << "there it mirrors the green box around the near probe";
}

}  // namespace
