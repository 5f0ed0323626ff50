/*
 * Steps particle effects by hand to check how many particles live and when an effect ends, then
 * draws two of them over a street scene against a stored picture. Both tests build effects through
 * the fixture's Effect helper and start them with Play. The timing test calls Simulate with fixed
 * steps, while the picture test lets world frames advance the effects.
 */
#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "engine/render/pipeline_settings.h"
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

class ParticleTest : public engine::testing::WorldFixture {
 protected:
  void SetUp() override { RegisterRenderTypes(); }
  ParticleSystem* Effect(const ParticleSettings& settings, const Vector3& at) {
    auto* go = GameObject::Create("Effect");
    // The object stays inactive until the settings are in, so the component never becomes active
    // with the defaults.
    go->SetActive(false);
    auto* p = go->AddComponent<ParticleSystem>();
    p->Settings() = settings;
    go->SetActive(true);
    go->GetTransform()->SetPosition(at);
    return p;
  }
};

TEST_F(ParticleTest, ABurstLivesItsLifetimeAndALoopKeepsEmitting) {
  ParticleSettings burst;
  burst.burst = 20;
  burst.lifetime = 0.5f;
  burst.duration = 0.5f;
  burst.maxParticles = 16;
  auto* once = Effect(burst, {0, 0, 0});
  once->Play();
  // The burst asks for 20 but the effect holds 16.
  EXPECT_EQ(once->ParticleCount(), 16) << "never more than the effect holds";
  // Twenty steps are 0.33 s, inside the 0.5 s lifetime; thirty more make 0.83 s, past it.
  for (int i = 0; i < 20; ++i) once->Simulate(1.0f / 60.0f);
  EXPECT_GT(once->ParticleCount(), 0);
  for (int i = 0; i < 30; ++i) once->Simulate(1.0f / 60.0f);
  EXPECT_EQ(once->ParticleCount(), 0);
  EXPECT_FALSE(once->IsEmitting()) << "a burst of one cycle is over";
  for (int i = 0; i < 30; ++i) once->Simulate(1.0f / 60.0f);
  // Checked apart from IsEmitting: emission ending and the effect being finished are two states.
  EXPECT_FALSE(once->IsPlaying());

  ParticleSettings stream;
  stream.rate = 60;
  stream.duration = 0.5f;
  stream.looping = true;
  stream.lifetime = 0.2f;
  auto* loop = Effect(stream, {0, 0, 0});
  loop->Play();
  // Four seconds are eight cycles of 0.5 s, so a loop that failed to restart would be empty by
  // now. At 60 a second living 0.2 s, about 12 are alive at once.
  for (int i = 0; i < 240; ++i) loop->Simulate(1.0f / 60.0f);
  EXPECT_TRUE(loop->IsEmitting());
  EXPECT_GT(loop->ParticleCount(), 5);
  loop->Stop();
  // Half a second outlasts the 0.2 s lifetime of particles born just before Stop.
  for (int i = 0; i < 30; ++i) loop->Simulate(1.0f / 60.0f);
  EXPECT_EQ(loop->ParticleCount(), 0);
}

// Sparks and smoke at a crash: blended, camera-facing quads over the car and the road.
TEST_F(ParticleTest, ACrashWithSparksAndSmoke) {
  SKIP_WITHOUT_GL();
  BuildStreetScene();
  ParticleSettings sparks;
  sparks.burst = 60;
  sparks.maxParticles = 80;
  sparks.speed = 6;
  sparks.spread = 70;
  sparks.lifetime = 0.7f;
  sparks.startSize = 0.22f, sparks.endSize = 0.08f;
  sparks.startColor = Color(1.0f, 0.85f, 0.3f, 1), sparks.endColor = Color(1.0f, 0.35f, 0.05f, 0.2f);
  // Fixed seeds make the scatter repeatable, which the comparison with a stored picture depends
  // on.
  sparks.seed = 7;
  ParticleSettings smoke;
  smoke.rate = 40, smoke.duration = 2, smoke.looping = true;
  smoke.maxParticles = 80;
  smoke.speed = 1.2f, smoke.spread = 25, smoke.gravity = -0.6f, smoke.drag = 0.5f;
  smoke.lifetime = 1.6f;
  smoke.startSize = 0.5f, smoke.endSize = 1.8f;
  smoke.startColor = Color(0.55f, 0.55f, 0.58f, 0.7f), smoke.endColor = Color(0.7f, 0.7f, 0.72f, 0);
  smoke.seed = 3;
  auto* spark = Effect(sparks, {-1.0f, 0.7f, -1.9f});  // the rear corner that hit something
  auto* puff = Effect(smoke, {-0.8f, 1.0f, -2.0f});
  spark->Play();
  puff->Play();
  Frames(12);
  auto image = golden::RenderFrame(*world, 320, 180);
  ASSERT_TRUE(image);
  // Shows that the frame really held both effects, so the picture is not matched without them.
  EXPECT_GT(spark->ParticleCount(), 20);
  EXPECT_GT(puff->ParticleCount(), 5);
  EXPECT_TRUE(golden::MatchesGolden(*image, "engine/render/tests/golden/crash_sparks_smoke.png"));
}

}  // namespace
