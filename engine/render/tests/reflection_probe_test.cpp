/*
 * Checks when a reflection probe captures the scene, by stepping frames on a recording backend and
 * reading its capture count. The fixture builds the scene and keeps the probe; the tests then ask
 * for captures by hand or change the refresh mode. Asking does not capture on the spot: the count
 * moves once a frame has run.
 */
#include <gtest/gtest.h>

#include "engine/render/null_render_backend.h"
#include "engine/render/reflection_probe.h"
#include "engine/render/render_system.h"
#include "engine/render/tests/scene_helpers.h"
#include "engine/render/types.h"
#include "engine/testing/world_fixture.h"

using namespace engine;
using namespace engine::render;
using namespace render_test;

namespace {

// Two opaque shapes and a see-through one around a probe 2 m above the ground.
class ReflectionProbeTest : public engine::testing::WorldFixture {
 protected:
  void SetUp() override {
    RegisterRenderTypes();
    AddCamera({0, 2, -10}, {0, 0, 0});
    AddShape("Ground", Mesh::Plane(40, 40), {0, 0, 0}, Color(0.3f, 0.5f, 0.3f));
    AddShape("Box", Mesh::Box({1, 1, 1}), {3, 0.5f, 0}, Color(0.9f, 0.1f, 0.1f));
    auto* glass = Material::Create("Glass");
    glass->SetRenderQueue(Material::TransparentQueue);
    AddShape("Glass", Mesh::Box({1, 1, 1}), {-3, 0.5f, 0}, Color(1, 1, 1, 0.3f), glass);
    auto* go = GameObject::Create("Probe");
    go->GetTransform()->SetPosition({0, 2, 0});
    probe = go->AddComponent<ReflectionProbe>();
  }
  NullRenderBackend& Backend() { return *World::Current().GetExtension<RenderSystem>().BackendAs<NullRenderBackend>(); }

  ReflectionProbe* probe = nullptr;
};

TEST_F(ReflectionProbeTest, AProbeNeverAskedCapturesNothing) {
  Frames(120);
  EXPECT_EQ(Backend().ProbeCaptures(), 0);
  EXPECT_EQ(probe->CaptureCount(), 0);
  // Gives the two zeros above their meaning, since they would also hold if no frame had been
  // rendered.
  EXPECT_GT(Backend().FramesRendered(), 100);
}

TEST_F(ReflectionProbeTest, OneAskCapturesOnceInTheNextFrameWithTheOpaqueSlots) {
  Frames(3);
  probe->RenderProbe();
  probe->RenderProbe();  // asked twice before a frame: still one capture
  EXPECT_EQ(Backend().ProbeCaptures(), 0);
  Frames(1);
  EXPECT_EQ(Backend().ProbeCaptures(), 1);
  EXPECT_EQ(Backend().LastProbeCapture().probeId, probe->GetInstanceID());
  EXPECT_EQ(Backend().LastProbeCapture().position, Vector3(0, 2, 0));
  EXPECT_EQ(Backend().LastProbeCapture().resolution, 64);
  EXPECT_EQ(Backend().LastProbeCaptureSlots(), 2u);  // ground and box, not the glass
  // A request is used up by its capture, so sixty more frames without a new one leave the count at
  // 1.
  Frames(60);
  EXPECT_EQ(Backend().ProbeCaptures(), 1);
  EXPECT_EQ(probe->CaptureCount(), 1);

  probe->RenderProbe();
  // Two frames for one request add one capture, taking the count from 1 to 2.
  Frames(2);
  EXPECT_EQ(probe->CaptureCount(), 2);
}

TEST_F(ReflectionProbeTest, EveryFrameCapturesInEachFrameWhileEnabled) {
  probe->SetRefreshMode(ReflectionProbeRefreshMode::EveryFrame);
  Frames(5);
  EXPECT_EQ(Backend().ProbeCaptures(), 5);
  probe->SetEnabled(false);
  // A request made while the probe is disabled adds nothing over the next five frames.
  probe->RenderProbe();
  Frames(5);
  EXPECT_EQ(Backend().ProbeCaptures(), 5);
  probe->SetEnabled(true);
  // One frame gives one capture, 5 to 6, so the request made while disabled is not paid out on
  // top.
  Frames(1);
  EXPECT_EQ(Backend().ProbeCaptures(), 6);
}

}  // namespace
