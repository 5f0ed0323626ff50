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
  Sim().SetGravity({0, -20, 0});
  Steps(50);  // one second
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
  for (const Case& c : cases) {
    Rigidbody* rb = MakeBox({0, 0, 0}, Vector3(1), 4.0f);
    Steps(1);
    rb->AddForce({c.amount, 0, 0}, c.mode);
    Steps(1);
    EXPECT_NEAR(rb->Velocity().x, 2.0f, 1e-3f) << "mode " << int(c.mode);
    Object::DestroyImmediate(rb->GetGameObject());
  }
}

TEST_F(SimulationTest, FreezeRotationKeepsTheBodyFromTurning) {
  Sim().SetGravity({0, 0, 0});
  Rigidbody* rb = MakeBox({0, 0, 0});
  rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
  rb->AddTorque({0, 50, 0}, ForceMode::Impulse);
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

TEST_F(SimulationTest, TransformsMovedByGameCodeReachTheSimulationAtOnce) {
  BoxCollider* wall = MakeStaticBox({0, 0, 10}, {4, 4, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  wall->GetTransform()->SetPosition({0, 0, 20});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
  EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);

  Rigidbody* box = MakeBox({0, 0, 40});
  box->GetTransform()->SetPosition({0, 0, 30});
  EXPECT_NEAR(box->Position().z, 30.0f, 1e-5f);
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
  ASSERT_TRUE(Physics::Raycast({10, 10, 2}, {0, -1, 0}, hit, 20));
  EXPECT_EQ(hit.collider, bumper);
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_EQ(hit.transform, rb->GetTransform());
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
  Steps(5);  // x = 1.0 after five steps
  world->Step(0.01f);  // half a step: no simulation, drawn half-way back from the last step
  EXPECT_NEAR(rb->Position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(rb->GetTransform()->Position().x, 0.9f, 1e-3f);
}

}  // namespace
}  // namespace engine::physics::testing
