/*
 * Runs boxes, capsules and a body with a child collider in a fresh world and compares their poses
 * and velocities with values worked out by hand. Forces and velocities given to a body show their
 * effect in the steps that follow, while a pose written to a transform reaches the simulation
 * without a step. Results are read from the Rigidbody and in places from its Transform too, which
 * differ only in the interpolation test. The expected numbers rest on a fixed step of 0.02 s.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/core/transform.h"
#include "engine/physics/tests/physics_test_util.h"

namespace engine::physics::testing {
namespace {

using SimulationTest = PhysicsFixture;

TEST_F(SimulationTest, ABoxDroppedOnTheGroundComesToRestAtItsHalfHeight) {
  MakeGround(100, 100);
  Rigidbody* box = MakeBox({0, 3, 0}, {1, 1, 1});
  Rigidbody* tall = MakeBox({4, 2, 4}, {1, 2, 1});
  // 200 steps are 4 s, time enough to fall about 2.5 m and settle.
  Steps(200);
  EXPECT_NEAR(box->Position().y, 0.5f, 0.02f);
  EXPECT_NEAR(tall->Position().y, 1.0f, 0.02f);
  EXPECT_NEAR(box->GetTransform()->Position().y, 0.5f, 0.02f);  // written back to the transform
  EXPECT_LT(glm::length(box->Velocity()), 0.05f);
  EXPECT_NEAR(box->Position().x, 0.0f, 0.01f);
  EXPECT_NEAR(Quat::Angle(box->Rotation(), Quat::Identity()), 0.0f, 1.0f);
}

TEST_F(SimulationTest, GravityIsASetting) {
  Sim().SetGravity({0, 0, 0});
  Rigidbody* box = MakeBox({0, 3, 0});
  Steps(50);
  EXPECT_FLOAT_EQ(box->Position().y, 3.0f);
  // The box was made while gravity was zero, so this also checks that a new setting reaches bodies
  // that already exist.
  Sim().SetGravity({0, -20, 0});
  Steps(50);  // one second
  // 50 steps of 0.02 s at 20 m/s² give 20 m/s downwards.
  EXPECT_NEAR(box->Velocity().y, -20.0f, 0.5f);
  box->SetUseGravity(false);
  box->SetVelocity({0, 0, 0});
  Steps(10);
  EXPECT_FLOAT_EQ(box->Velocity().y, 0.0f);
}

TEST_F(SimulationTest, ForceModesChangeVelocityAsTheirUnitsSay) {
  Sim().SetGravity({0, 0, 0});
  struct Case {
    ForceMode mode;
    float amount;
  };
  // A 4 kg body, one fixed step of 0.02 s: every case gives 2 m/s.
  const Case cases[] = {{ForceMode::VelocityChange, 2.0f},
                        {ForceMode::Impulse, 8.0f},
                        {ForceMode::Force, 400.0f},
                        {ForceMode::Acceleration, 100.0f}};
  // Impulse divides by mass, 8 / 4 = 2; Force also takes the step, 400 * 0.02 / 4 = 2;
  // Acceleration takes the step but not the mass, 100 * 0.02 = 2.
  for (const Case& c : cases) {
    Rigidbody* rb = MakeBox({0, 0, 0}, Vector3(1), 4.0f);
    Steps(1);
    rb->AddForce({c.amount, 0, 0}, c.mode);
    Steps(1);
    EXPECT_NEAR(rb->Velocity().x, 2.0f, 1e-3f) << "mode " << int(c.mode);
    // The next case puts its body at the same place, so this one has to go first or the two would
    // overlap and push each other.
    Object::DestroyImmediate(rb->GetGameObject());
  }
}

TEST_F(SimulationTest, FreezeRotationKeepsTheBodyFromTurning) {
  Sim().SetGravity({0, 0, 0});
  Rigidbody* rb = MakeBox({0, 0, 0});
  rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
  rb->AddTorque({0, 50, 0}, ForceMode::Impulse);
  // Pushing half a metre off the centre would spin a free body. With rotation frozen only the
  // linear part is left: 10 on a mass of 1 gives 10 m/s along z.
  rb->AddForceAtPosition({0, 0, 10}, {0.5f, 0, 0}, ForceMode::Impulse);
  Steps(10);
  EXPECT_EQ(rb->AngularVelocity(), Vector3(0));
  EXPECT_NEAR(rb->Velocity().z, 10.0f, 1e-3f);
  rb->SetConstraints(RigidbodyConstraints::None);
  rb->AddTorque({0, 5, 0}, ForceMode::VelocityChange);
  Steps(1);
  EXPECT_NEAR(rb->AngularVelocity().y, 5.0f, 0.3f);
}

TEST_F(SimulationTest, AKinematicBodyMovedWithMovePositionPushesADynamicOne) {
  MakeGround(200, 200, 20.0f, -100.0f);
  Rigidbody* pusher = MakeBox({0, 0.5f, 0}, {1, 1, 1}, 1.0f, "Pusher");
  pusher->SetIsKinematic(true);
  Rigidbody* crate = MakeBox({1.6f, 0.5f, 0}, {1, 1, 1}, 1.0f, "Crate");
  Steps(20);
  const float speed = 5.0f;  // metres per second
  Vector3 p = pusher->Position();
  for (int i = 0; i < 100; ++i) {
    // 0.1 m a step, so 100 steps take the pusher from x = 0 to x = 10. The centres of two touching
    // 1 m boxes are 1 m apart; the check on the crate allows 0.1 m less.
    p.x += speed * 0.02f;
    pusher->MovePosition(p);
    Steps(1);
  }
  EXPECT_NEAR(pusher->Position().x, 10.0f, 1e-3f);
  EXPECT_NEAR(pusher->GetTransform()->Position().x, 10.0f, 1e-3f);
  // The crate was shoved ahead of the pusher and never passed through it.
  EXPECT_GT(crate->Position().x, pusher->Position().x + 0.9f);
  EXPECT_GT(crate->Velocity().x, 1.0f);
  // Kinematic moves are never undone by what they hit.
  EXPECT_NEAR(pusher->Position().y, 0.5f, 1e-4f);
}

TEST_F(SimulationTest, AKinematicBodyTurnedWithMoveRotationTurnsInTheSimulation) {
  Sim().SetGravity({0, 0, 0});
  // A long bar along z in front of a ray along x: turned a quarter, it lies across the ray.
  Rigidbody* bar = MakeBox({6, 0, 0}, {1, 1, 8}, 1.0f, "Bar");
  bar->SetIsKinematic(true);
  RaycastHit hit;
  // The bar reaches from z = -4 to 4, so a ray at z = 3 meets it.
  ASSERT_TRUE(Physics::Raycast({0, 0, 3}, {1, 0, 0}, hit, 20));
  EXPECT_EQ(hit.rigidbody, bar);
  const Quaternion quarter = Quat::Euler(0, 90, 0);
  bar->MoveRotation(quarter);
  Steps(1);
  EXPECT_LT(Quat::Angle(bar->Rotation(), quarter), 0.1f);
  EXPECT_LT(Quat::Angle(bar->GetTransform()->Rotation(), quarter), 0.1f);
  // After the quarter turn the bar covers x from 2 to 10 but z only from -0.5 to 0.5, so the ray
  // at z = 3 misses and one at z = 0 meets its end.
  EXPECT_FALSE(Physics::Raycast({0, 0, 3}, {1, 0, 0}, hit, 20));
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 20));
  EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);       // the bar's end, 4 m before its centre
  EXPECT_NEAR(bar->Position().x, 6.0f, 1e-4f);  // turned in place
}

TEST_F(SimulationTest, CapsulesRestOnTheirCapsAlongTheirAxis) {
  MakeGround(100, 100);
  struct Case {
    int axis;
    float restHeight;  // radius 0.5, height 3 including the caps
  } cases[] = {{1, 1.5f}, {0, 0.5f}, {2, 0.5f}};
  // The capsules stay in the scene and stand 10 m apart, so they don't touch each other.
  float x = -20;
  for (const Case& c : cases) {
    GameObject* go = GameObject::Create("Capsule");
    go->GetTransform()->SetPosition({x, 3, 0});
    x += 10;
    go->AddComponent<CapsuleCollider>(0.5f, 3.0f, c.axis);
    auto* rb = go->AddComponent<Rigidbody>();
    // Without this the upright capsule could tip over and come to rest at 0.5 instead of 1.5.
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    Steps(150);
    EXPECT_NEAR(rb->Position().y, c.restHeight, 0.02f) << "axis " << c.axis;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(rb->Position() + Vector3(0, 10, 0), {0, -1, 0}, hit, 20));
    EXPECT_EQ(hit.rigidbody, rb);
    // The top is as far above the centre as the ground is below it: 3 m for the upright capsule, 1
    // m for the lying ones.
    EXPECT_NEAR(hit.point.y, c.restHeight * 2.0f, 0.03f) << "axis " << c.axis;
  }
}

TEST_F(SimulationTest, TransformsMovedByGameCodeReachTheSimulationAtOnce) {
  BoxCollider* wall = MakeStaticBox({0, 0, 10}, {4, 4, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  // There is no step between the move and the next ray, so the ray can only pass if the move
  // itself updated the collider.
  wall->GetTransform()->SetPosition({0, 0, 20});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
  EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);

  Rigidbody* box = MakeBox({0, 0, 40});
  box->GetTransform()->SetPosition({0, 0, 30});
  EXPECT_NEAR(box->Position().z, 30.0f, 1e-5f);
  // The ray starts at z = 25, past the wall that now stands at 20.
  ASSERT_TRUE(Physics::Raycast({0, 0, 25}, {0, 0, 1}, hit, 100));
  EXPECT_EQ(hit.rigidbody, box);
}

TEST_F(SimulationTest, ChildCollidersMoveWithTheirBodyAndTurnStaticWithoutIt) {
  Sim().SetGravity({0, 0, 0});
  Rigidbody* rb = MakeBox({0, 0, 0});
  GameObject* child = GameObject::Create("Bumper", rb->GetTransform());
  child->GetTransform()->SetLocalPosition({0, 0, 2});
  auto* bumper = child->AddComponent<SphereCollider>(0.5f);
  EXPECT_EQ(bumper->AttachedRigidbody(), rb);
  EXPECT_EQ(bumper->RootObject(), rb->GetGameObject());
  rb->SetVelocity({10, 0, 0});
  Steps(50);
  EXPECT_NEAR(child->GetTransform()->Position().x, 10.0f, 1e-3f);
  RaycastHit hit;
  // The body has moved 50 * 0.02 * 10 = 10 m. Its own box ends at z = 0.5, so a ray straight down
  // at z = 2 can only meet the bumper.
  ASSERT_TRUE(Physics::Raycast({10, 10, 2}, {0, -1, 0}, hit, 20));
  EXPECT_EQ(hit.collider, bumper);
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_EQ(hit.transform, rb->GetTransform());
  // Only the component is destroyed; the object and its child stay, and the bumper has to go on as
  // a static collider in the same place.
  Object::DestroyImmediate(rb);
  EXPECT_EQ(bumper->AttachedRigidbody(), nullptr);
  ASSERT_TRUE(Physics::Raycast({10, 10, 2}, {0, -1, 0}, hit, 20));
  EXPECT_EQ(hit.collider, bumper);
  EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(SimulationTest, InterpolatedBodiesDrawBetweenTheirLastTwoSteps) {
  Sim().SetGravity({0, 0, 0});
  Rigidbody* rb = MakeBox({0, 0, 0});
  rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
  rb->SetVelocity({10, 0, 0});
  Steps(5);            // x = 1.0 after five steps
  // The last two steps ended at x = 0.8 and x = 1.0, so half a step later the transform is drawn
  // at 0.9 while the body itself stays at 1.0.
  world->Step(0.01f);  // half a step: no simulation, drawn half-way back from the last step
  EXPECT_NEAR(rb->Position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(rb->GetTransform()->Position().x, 0.9f, 1e-3f);
}

}  // namespace
}  // namespace engine::physics::testing
