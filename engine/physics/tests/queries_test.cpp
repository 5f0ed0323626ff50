/*
 * Casts rays, lines and spheres and overlaps volumes against a fixed row of boxes along z, and
 * checks which collider is reported and how far away it is. The row is a trigger, a static block
 * and a body, each on a different layer, so that a layer mask or a trigger setting decides which
 * of them a query meets first. Gravity is off, and no test steps the world.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/core/transform.h"
#include "engine/physics/tests/physics_test_util.h"

namespace engine::physics::testing {
namespace {

class QueriesTest : public PhysicsFixture {
 protected:
  // Each box is 2 m wide, so along z the trigger covers 4 to 6, the road block 9 to 11 and the car
  // 19 to 21.
  QueriesTest() {
    Sim().SetGravity({0, 0, 0});
    road = MakeStaticBox({0, 0, 10}, {2, 2, 2}, "RoadBlock");
    road->GetGameObject()->SetLayer(8);
    car = MakeBox({0, 0, 20}, {2, 2, 2}, 1.0f, "Car");
    car->GetGameObject()->SetLayer(10);
    trigger = MakeStaticBox({0, 0, 5}, {2, 2, 2}, "Checkpoint");
    trigger->SetIsTrigger(true);
  }
  BoxCollider* road;
  Rigidbody* car;
  BoxCollider* trigger;
};

TEST_F(QueriesTest, ARayReportsTheFirstHitOnItsMask) {
  RaycastHit hit;
  // The direction has length 2, yet the distance expected below is 9 m: it is measured in metres
  // and not in multiples of the direction.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit, 100, DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider, road);
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.transform, road->GetTransform());
  EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 9.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

  // The mask leaves out the trigger and the road block, so the ray goes through both to the car's
  // near face at 19.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::GetMask({"TrafficVehicle"})));
  EXPECT_EQ(hit.collider, car->GetGameObject()->GetComponent<BoxCollider>());
  EXPECT_EQ(hit.rigidbody, car);
  EXPECT_NEAR(hit.distance, 19.0f, 1e-3f);

  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 8.0f, LayerMask::GetMask({"Road"})));  // too short
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::GetMask({"PlayerVehicle"})));
  // Nothing lies behind the origin, and a direction of zero length reports no hit.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
}

TEST_F(QueriesTest, TriggersAreSeenAsTheQueryOrTheSettingSays) {
  struct Case {
    QueryTriggerInteraction q;
    bool globalHits;
    bool seesTrigger;
  };
  // UseGlobal follows the world's setting; Ignore and Collide are each paired with the opposite
  // setting to show that they override it.
  const Case cases[] = {{QueryTriggerInteraction::UseGlobal, true, true},
                        {QueryTriggerInteraction::UseGlobal, false, false},
                        {QueryTriggerInteraction::Ignore, true, false},
                        {QueryTriggerInteraction::Collide, false, true}};
  for (const Case& c : cases) {
    Sim().SetQueriesHitTriggers(c.globalHits);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, AllLayers, c.q));
    // When the trigger is not seen the ray goes on and still hits the road block, so the hit
    // itself is required in every case.
    EXPECT_EQ(hit.collider == trigger, c.seesTrigger) << "query " << int(c.q) << " global " << c.globalHits;
    std::array<Collider*, 4> buf{};
    const int n = Physics::OverlapSphereNonAlloc({0, 0, 5}, 0.5f, buf, AllLayers, c.q);
    EXPECT_EQ(n, c.seesTrigger ? 1 : 0);
  }
}

TEST_F(QueriesTest, OverlapsFillTheCallersBufferByMask) {
  std::array<Collider*, 8> buf{};
  // A sphere touching the road block and the car.
  int n = Physics::OverlapSphereNonAlloc({0, 0, 15}, 4.5f, buf);
  // The sphere covers z from 10.5 to 19.5, half a metre into both boxes; the trigger ends at 6.
  EXPECT_EQ(n, 2);
  n = Physics::OverlapSphereNonAlloc({0, 0, 15}, 4.5f, buf, LayerMask::GetMask({"TrafficVehicle"}));
  ASSERT_EQ(n, 1);
  EXPECT_EQ(buf[0]->AttachedRigidbody(), car);
  // A buffer of one reports one.
  std::array<Collider*, 1> one{};
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 15}, 4.5f, one), 1);
  // Nothing there.
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({50, 0, 15}, 1.0f, buf), 0);
  // Boxes: a turned box reaches the block, an upright one does not.
  EXPECT_EQ(Physics::OverlapBoxNonAlloc({3.4f, 0, 10}, {2.5f, 0.5f, 0.2f}, buf, Quat::Identity()), 1);
  // This box covers z from 13.2 to 13.6 and the block ends at 11. Turned by 45 degrees, a half
  // length of 3.5 reaches 2.47 m along both x and z, which puts its end near (0.93, 10.93), inside
  // the block.
  EXPECT_EQ(Physics::OverlapBoxNonAlloc({3.4f, 0, 13.4f}, {2.5f, 0.5f, 0.2f}, buf, Quat::Identity()), 0);
  EXPECT_EQ(Physics::OverlapBoxNonAlloc({3.4f, 0, 13.4f}, {3.5f, 0.5f, 0.2f}, buf, Quat::Euler(0, -45, 0)), 1);
  // The allocating forms give the same colliders.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 15}, 4.5f).size(), 2u);
  EXPECT_EQ(Physics::OverlapBox({0, 0, 20}, {0.5f, 0.5f, 0.5f}).size(), 1u);
}

TEST_F(QueriesTest, LinecastAndSphereCastStopAtTheFirstCollider) {
  RaycastHit hit;
  // The block's near face is at 9, so a line to 9.5 enters it and one to 8.5 stops short.
  EXPECT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 9.5f}, hit, DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider, road);
  EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 8.5f}, hit, DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
  // A sphere passing beside the block still touches it; a ray on the same line does not.
  EXPECT_FALSE(Physics::Raycast({1.5f, 0, 0}, {0, 0, 1}, hit, 15, LayerMask::GetMask({"Road"})));
  ASSERT_TRUE(Physics::SphereCast({1.5f, 0, 0}, 1.0f, {0, 0, 1}, hit, 15, LayerMask::GetMask({"Road"})));
  EXPECT_EQ(hit.collider, road);
  // The sphere touches the block's edge before its centre is level with the face, at about 9 -
  // 0.87 = 8.13.
  EXPECT_LT(hit.distance, 9.0f);
}

TEST_F(QueriesTest, LayerChangesAreSeenByTheNextQuery) {
  RaycastHit hit;
  const LayerMask traffic = LayerMask::GetMask({"TrafficVehicle"});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, traffic));
  // No step follows, so the new layer has to count in the very next query.
  car->GetGameObject()->SetLayer(9);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, traffic));
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::GetMask({"PlayerVehicle"})));
}

}  // namespace
}  // namespace engine::physics::testing
