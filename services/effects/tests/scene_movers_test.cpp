/*
 * Runs a mover and a turbine for a known span of game time, compares how far they went, then
 * checks that neither moves at time scale zero.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/testing/world_fixture.h"
#include "services/effects/scene_movers.h"

namespace services::effects {
namespace {

using engine::Vector3;

class SceneMoversTest : public engine::testing::WorldFixture {};

TEST_F(SceneMoversTest, MoversAndTurbinesGoByGameTimeAndStandStillWhilePaused) {
  auto* prop = engine::GameObject::Create("Barge");
  prop->GetTransform()->SetLocalPosition(Vector3(1, 0, 0));
  prop->AddComponent<BasicMover>()->_moveSpeed = Vector3(0, 0, 2);
  auto* rotor = engine::GameObject::Create("Rotor");
  auto* turbine = rotor->AddComponent<WindTurbine>();
  turbine->rotationAngle = Vector3(0, 0, 0.5f);  // 0.5 x 40 = 20 degrees a second

  // The start values are read after this frame, so whatever it added drops out of the differences.
  Frames(1);  // started
  const Vector3 start = prop->GetTransform()->LocalPosition();
  const engine::Quaternion turnedAtStart = rotor->GetTransform()->LocalRotation();
  Seconds(1.5, 1.0f / 60.0f);
  // 2 units a second for 1.5 seconds gives 3, and 20 degrees a second gives the 30 below. The
  // tolerances allow for one frame more or less, about 0.033 units and 0.33 degrees.
  EXPECT_NEAR(prop->GetTransform()->LocalPosition().z - start.z, 3.0f, 0.05f);
  EXPECT_NEAR(prop->GetTransform()->LocalPosition().x, 1.0f, 1e-5f);
  EXPECT_NEAR(engine::Quat::Angle(turnedAtStart, rotor->GetTransform()->LocalRotation()), 30.0f, 0.5f);

  engine::Time::SetTimeScale(0);
  const Vector3 paused = prop->GetTransform()->LocalPosition();
  const engine::Quaternion pausedTurn = rotor->GetTransform()->LocalRotation();
  Frames(30);
  EXPECT_EQ(prop->GetTransform()->LocalPosition(), paused);
  EXPECT_LT(engine::Quat::Angle(pausedTurn, rotor->GetTransform()->LocalRotation()), 1e-3f);
  engine::Time::SetTimeScale(1);
}

}  // namespace
}  // namespace services::effects
