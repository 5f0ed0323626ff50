// Bodies of objects that go inactive (pooled objects) are parked, not torn down.
#include <gtest/gtest.h>

#include <vector>

#include "engine/alloccount/alloc_counter.h"
#include "engine/core/transform.h"
#include "engine/physics/tests/physics_test_util.h"

namespace engine::physics::testing {
namespace {

class ParkingTest : public PhysicsFixture {
 protected:
  ParkingTest() {
    Sim().SetGravity({0, 0, 0});
    car = MakeBox({0, 0, 20}, {2, 2, 2}, 1.0f, "Car");
    // A trigger below the body, as cars carry sensors and detectors.
    auto* probe = GameObject::Create("Probe", car->GetTransform());
    probe->GetTransform()->SetLocalPosition({0, 0, 4});
    trigger = probe->AddComponent<BoxCollider>(Vector3(1));
    trigger->SetIsTrigger(true);
  }
  Collider* HitAhead(float z = 0) {
    RaycastHit hit;
    if (!Physics::Raycast({0, 0, z}, {0, 0, 1}, hit, 100)) return nullptr;
    return hit.collider;
  }
  Rigidbody* car;
  BoxCollider* trigger;
};

TEST_F(ParkingTest, AnObjectTakenAgainHasItsBodyAndCollidersBackWithoutAllocating) {
  GameObject* go = car->GetGameObject();
  go->SetActive(false);
  Steps(1);
  EXPECT_EQ(HitAhead(), nullptr);
  EXPECT_EQ(Sim().BodyCount(), 0);
  EXPECT_EQ(Sim().ColliderCount(), 0);
  // Moved while inactive, as a pool places an item before it is used.
  go->GetTransform()->SetPosition({0, 0, 40});
  go->SetActive(true);  // warms whatever the first reuse sizes
  go->SetActive(false);

  const long long before = alloccount::g_allocations.load();
  go->SetActive(true);
  const long long allocations = alloccount::g_allocations.load() - before;
  EXPECT_EQ(allocations, 0);

  EXPECT_EQ(Sim().BodyCount(), 1);
  EXPECT_EQ(Sim().ColliderCount(), 2);
  Collider* hit = HitAhead();
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->AttachedRigidbody(), car);
  EXPECT_EQ(HitAhead(40.5f + 2.5f), trigger);  // past the body: the trigger follows it
  EXPECT_NEAR(car->Position().z, 40, 1e-4f);
  // A fresh body: at rest, simulated again.
  car->AddForce({0, 0, 10}, ForceMode::VelocityChange);
  Steps(5);
  EXPECT_GT(car->Position().z, 40.5f);
}

TEST_F(ParkingTest, ABodyOutOfTheSimulationComesBackWhereItsObjectWasMovedAndItsBoxFollowsWhenTheBodyGoes) {
  GameObject* go = car->GetGameObject();
  car->SetSimulated(false);
  for (float z : {30.0f, 40.0f}) go->GetTransform()->SetPosition({0, 0, z});  // as far traffic moves
  EXPECT_EQ(HitAhead(), nullptr);
  car->SetSimulated(true);
  Collider* hit = HitAhead();
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->AttachedRigidbody(), car);
  EXPECT_NEAR(car->Position().z, 40, 1e-4f);
  EXPECT_EQ(HitAhead(40.5f + 2.5f), trigger);
  // Out again, then the body is taken off: its box stays as a static collider that goes where
  // its object goes.
  car->SetSimulated(false);
  go->GetTransform()->SetPosition({0, 0, 50});
  Object::DestroyImmediate(car);
  go->GetTransform()->SetPosition({0, 0, 60});
  RaycastHit at;
  ASSERT_TRUE(Physics::Raycast({0, 0, 45}, {0, 0, 1}, at, 100));
  EXPECT_EQ(at.collider->AttachedRigidbody(), nullptr);
  EXPECT_NEAR(at.point.z, 59, 1e-3f);
}

// The step walks only bodies in the simulation: whichever leave and come back, in any order, the
// ones in it move and the others stay where they are.
TEST_F(ParkingTest, OnlyBodiesInTheSimulationMoveWhicheverLeaveAndComeBack) {
  std::vector<Rigidbody*> boxes;
  for (int i = 0; i < 5; ++i) boxes.push_back(MakeBox({10.0f * static_cast<float>(i + 1), 0, 0}));
  const auto push = [&] {
    for (Rigidbody* b : boxes)
      if (b && b->IsSimulated()) b->SetVelocity({0, 0, 5});
  };
  boxes[3]->SetSimulated(false);
  boxes[1]->SetSimulated(false);
  boxes[4]->SetSimulated(false);
  boxes[3]->SetSimulated(true);  // back before the others, which were added before it
  Object::DestroyImmediate(boxes[2]);
  boxes[2] = nullptr;
  push();
  Steps(10);
  const bool moves[] = {true, false, false, true, false};
  for (int i = 0; i < 5; ++i) {
    if (!boxes[static_cast<std::size_t>(i)]) continue;
    SCOPED_TRACE(i);
    const float z = boxes[static_cast<std::size_t>(i)]->GetTransform()->Position().z;
    if (moves[i]) EXPECT_GT(z, 0.5f);
    else EXPECT_NEAR(z, 0.0f, 1e-5f);
  }
  boxes[1]->SetSimulated(true);
  boxes[1]->SetVelocity({0, 0, 5});
  Steps(10);
  EXPECT_GT(boxes[1]->GetTransform()->Position().z, 0.5f);
  EXPECT_NEAR(boxes[4]->GetTransform()->Position().z, 0.0f, 1e-5f);
}

TEST_F(ParkingTest, WhatWasSwitchedOffWhileInactiveStaysOff) {
  GameObject* go = car->GetGameObject();
  go->SetActive(false);
  car->SetEnabled(false);
  trigger->SetEnabled(false);
  go->SetActive(true);
  // No body: the box is a static collider now, and the trigger is gone.
  EXPECT_EQ(Sim().BodyCount(), 0);
  EXPECT_EQ(Sim().ColliderCount(), 1);
  Collider* hit = HitAhead();
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->AttachedRigidbody(), nullptr);
  EXPECT_EQ(HitAhead(22), nullptr);

  go->SetActive(false);
  Object::DestroyImmediate(go);
  Steps(1);
  EXPECT_EQ(HitAhead(), nullptr);
}

}  // namespace
}  // namespace engine::physics::testing
