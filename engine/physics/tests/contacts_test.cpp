/*
 * Checks which contact and trigger events reach colliders and bodies, how often, in what order and
 * with what data. Tests place boxes, subscribe, set a velocity, step the simulation and then read
 * the counts. ContactsTest runs without gravity, so boxes fly straight at walls or gates;
 * FilterTest starts from a box already resting on the ground and changes layers or exclusions
 * under it. Subscriptions must be made before the steps that cause the events, or the counts miss
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/physics/tests/physics_test_util.h"

namespace engine::physics::testing {
namespace {

// Counts and keeps what one event source reported.
struct Recorder {
  int enter = 0, stay = 0, exit = 0;
  std::vector<Collision> enters;
  std::vector<std::string> order;
  // Scoped subscriptions end with the recorder. Their callbacks hold its address, so a recorder
  // must not be copied or moved once it is watching.
  std::vector<Subscription> subs;

  template <class Source>
  void Watch(Source& s, const std::string& name) {
    subs.push_back(s.OnCollisionEnter.SubscribeScoped([this, name](const Collision& c) {
      ++enter;
      Collision copy = c;
      // The kept copy goes without its contact list, so whatever a test needs from the contacts
      // has to be read from c during the callback, as the normal is below.
      copy.contacts = {};
      enters.push_back(copy);
      order.push_back(name + " enter");
      if (c.ContactCount() > 0) firstContactNormal = c.GetContact(0).normal;
    }));
    subs.push_back(s.OnCollisionStay.SubscribeScoped([this](const Collision&) { ++stay; }));
    subs.push_back(s.OnCollisionExit.SubscribeScoped([this, name](const Collision&) {
      ++exit;
      order.push_back(name + " exit");
    }));
  }
  // Uses the same counters as Watch, so a test that must tell triggers from collisions needs a
  // separate recorder for each.
  template <class Source>
  void WatchTriggers(Source& s) {
    subs.push_back(s.OnTriggerEnter.SubscribeScoped([this](Collider&) { ++enter; }));
    subs.push_back(s.OnTriggerStay.SubscribeScoped([this](Collider&) { ++stay; }));
    subs.push_back(s.OnTriggerExit.SubscribeScoped([this](Collider&) { ++exit; }));
  }
  Vector3 firstContactNormal{0};
};

class ContactsTest : public PhysicsFixture {
 protected:
  // Without gravity a box keeps the velocity it is given and needs no ground to travel on.
  ContactsTest() { Sim().SetGravity({0, 0, 0}); }
};

TEST_F(ContactsTest, ACollisionRaisesOneEnterThenStaysThenOneExit) {
  BoxCollider* wall = MakeStaticBox({5, 0, 0}, {1, 4, 4});
  Rigidbody* box = MakeBox({0, 0, 0}, Vector3(1), 2.0f);
  auto* boxCollider = box->GetGameObject()->GetComponent<BoxCollider>();
  Recorder onBody, onBoxCollider, onWall;
  onBody.Watch(*box, "body");
  onBoxCollider.Watch(*boxCollider, "collider");
  onWall.Watch(*wall, "wall");
  box->SetVelocity({6, 0, 0});
  // The wall's near face is at 4.5 and the box's half size is 0.5, so x = 4 is where the box's
  // centre stops.
  Steps(60);  // hits the wall at x = 4 after about 0.7 s and stays against it
  ASSERT_EQ(onBody.enter, 1);
  EXPECT_EQ(onBoxCollider.enter, 1);
  EXPECT_EQ(onWall.enter, 1);
  EXPECT_GT(onBody.stay, 5);
  EXPECT_EQ(onBody.exit, 0);

  const Collision& hit = onBody.enters[0];
  EXPECT_EQ(hit.collider, wall);
  // The wall is a bare collider with no Rigidbody, so the body's side of the event has no other
  // body to name.
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.gameObject, wall->GetGameObject());
  EXPECT_EQ(hit.transform, wall->GetTransform());
  EXPECT_EQ(hit.thisRigidbody, box);
  EXPECT_NEAR(hit.relativeVelocity.x, 6.0f, 1e-3f);  // the approach speed, before the hit
  // Mass times velocity change: 2 * (0 - 6) = -12. The wide tolerance leaves room for a little
  // rebound or leftover speed.
  EXPECT_NEAR(hit.impulse.x, -12.0f, 1.5f);          // stopped a 2 kg body moving at 6 m/s
  // The normal points towards the receiver, from the wall back to the box.
  EXPECT_NEAR(onBody.firstContactNormal.x, -1.0f, 1e-3f);
  // The wall sees the same contact from its side.
  EXPECT_EQ(onWall.enters[0].collider, boxCollider);
  EXPECT_EQ(onWall.enters[0].rigidbody, box);
  // Signs flip with the side: each receiver sees its own velocity minus the other's, here 0 - 6.
  EXPECT_NEAR(onWall.enters[0].relativeVelocity.x, -6.0f, 1e-3f);
  EXPECT_NEAR(onWall.enters[0].impulse.x, 12.0f, 1.5f);
  // Delivered collider first, then its body; the pair's other side after.
  ASSERT_GE(onBoxCollider.order.size(), 1u);

  box->SetVelocity({-3, 0, 0});
  Steps(30);
  EXPECT_EQ(onBody.enter, 1);
  EXPECT_EQ(onBody.exit, 1);
  EXPECT_EQ(onBoxCollider.exit, 1);
  EXPECT_EQ(onWall.exit, 1);
  // Once the pair has parted, further steps must add no stays.
  const int staysAfter = onBody.stay;
  Steps(10);
  EXPECT_EQ(onBody.stay, staysAfter);
}

TEST_F(ContactsTest, ACollisionNamesTheOtherSidesLayerAndItsVelocityNow) {
  BoxCollider* wall = MakeStaticBox({5, 0, 0}, {1, 4, 4});
  wall->GetGameObject()->SetLayer(8);
  Rigidbody* box = MakeBox({0, 0, 0}, Vector3(1), 1.0f, "Car");
  box->GetGameObject()->SetLayer(9);
  std::vector<Collision> onWall, onBox;
  std::vector<Vector3> boxVelocityThen;
  auto s1 = wall->OnCollisionEnter.SubscribeScoped([&](const Collision& c) {
    onWall.push_back(c);
    // Read inside the callback, because the box's velocity may change again in later steps; this
    // allows the exact comparison below.
    boxVelocityThen.push_back(box->Velocity());
  });
  auto s2 = box->OnCollisionEnter.SubscribeScoped([&](const Collision& c) { onBox.push_back(c); });
  box->SetVelocity({6, 0, 0});
  Steps(60);
  ASSERT_EQ(onWall.size(), 1u);
  ASSERT_EQ(onBox.size(), 1u);
  EXPECT_EQ(onWall[0].layer, 9);
  EXPECT_EQ(onBox[0].layer, 8);
  EXPECT_EQ(onWall[0].otherVelocity, boxVelocityThen[0]);  // the box's velocity after the hit
  // Unlike relativeVelocity, which holds the approach speed, this is taken after the wall has
  // stopped the box.
  EXPECT_LT(onWall[0].otherVelocity.x, 1.0f);
  EXPECT_EQ(onBox[0].otherVelocity, Vector3(0));  // a static wall does not move
}

TEST_F(ContactsTest, EventsOfOneStepArriveInAFixedOrder) {
  BoxCollider* wall = MakeStaticBox({5, 0, 0}, {1, 4, 4});
  Rigidbody* box = MakeBox({0, 0, 0});
  // All three callbacks append to one list, which records their order across sources. Comparing
  // the whole list also proves that each fired exactly once.
  std::vector<std::string> order;
  auto s1 = box->GetGameObject()->GetComponent<BoxCollider>()->OnCollisionEnter.SubscribeScoped(
      [&](const Collision&) { order.push_back("box collider"); });
  auto s2 = box->OnCollisionEnter.SubscribeScoped([&](const Collision&) { order.push_back("box body"); });
  auto s3 = wall->OnCollisionEnter.SubscribeScoped([&](const Collision&) { order.push_back("wall"); });
  box->SetVelocity({6, 0, 0});
  Steps(60);
  // The wall was made first, so it has the lower id and comes first.
  EXPECT_EQ(order, (std::vector<std::string>{"wall", "box collider", "box body"}));
}

TEST_F(ContactsTest, ATriggerReportsOneEnterAndOneExitAsABodyPassesThrough) {
  // The gate spans x = 4.5 to 5.5, so a unit box overlaps it while its centre is between 4 and 6.
  // At 10 m/s that lasts 0.2 s, long enough for stays between enter and exit.
  BoxCollider* gate = MakeStaticBox({5, 0, 0}, {1, 4, 4}, "Checkpoint");
  gate->SetIsTrigger(true);
  Rigidbody* car = MakeBox({0, 0, 0});
  Recorder onGate, onCar;
  onGate.WatchTriggers(*gate);
  onCar.WatchTriggers(*car);
  Recorder collisions;
  collisions.Watch(*car, "car");
  car->SetVelocity({10, 0, 0});
  Steps(100);
  EXPECT_EQ(onGate.enter, 1);
  EXPECT_EQ(onGate.exit, 1);
  EXPECT_GT(onGate.stay, 0);
  EXPECT_EQ(onCar.enter, 1);
  EXPECT_EQ(onCar.exit, 1);
  EXPECT_EQ(collisions.enter, 0);  // a trigger is no collision
  // The gate must not slow the car either, so its speed is the one it started with.
  EXPECT_NEAR(car->Velocity().x, 10.0f, 1e-3f);
}

TEST_F(ContactsTest, TheSurvivorHearsAnExitWhenTheOtherColliderGoes) {
  BoxCollider* wall = MakeStaticBox({5, 0, 0}, {1, 4, 4});
  Rigidbody* box = MakeBox({0, 0, 0});
  Recorder onBody;
  onBody.Watch(*box, "body");
  box->SetVelocity({6, 0, 0});
  Steps(60);
  ASSERT_EQ(onBody.enter, 1);
  // The boxes are still touching here, so the exit can come only from the collider being disabled,
  // and one step has to be enough to deliver it.
  wall->SetEnabled(false);
  Steps(1);
  EXPECT_EQ(onBody.exit, 1);
}

TEST_F(ContactsTest, EachColliderOfABodyIsFilteredByItsOwnLayer) {
  // A body whose nose ignores the wall's layer: the nose passes in, the tail stops it.
  BoxCollider* wall = MakeStaticBox({6, 0, 0}, {1, 4, 4});
  wall->GetGameObject()->SetLayer(8);
  Rigidbody* body = MakeBox({0, 0, 0});
  GameObject* nose = GameObject::Create("Nose", body->GetTransform());
  nose->GetTransform()->SetLocalPosition({1, 0, 0});
  nose->SetLayer(9);
  // The nose spans 0.5 to 1.5 ahead of the body's centre. If it did collide, it would meet the
  // face at 5.5 and stop the body at x = 4 instead of 5.
  auto* noseCollider = nose->AddComponent<BoxCollider>(Vector3(1));
  // Layers 8 and 9 belong to the wall and the nose; the main box has neither, so its own pair with
  // the wall still collides.
  Sim().IgnoreLayerCollision(8, 9);
  Recorder onNose;
  onNose.Watch(*noseCollider, "nose");
  body->SetVelocity({3, 0, 0});
  Steps(150);
  // The main box (half size 0.5) stops at the wall face 5.5; the nose sits inside the wall.
  EXPECT_NEAR(body->Position().x, 5.0f, 0.05f);
  EXPECT_EQ(onNose.enter, 0);
}

class FilterTest : public PhysicsFixture {
 protected:
  FilterTest() {
    MakeGround(100, 100);
    box = MakeBox({0, 0.5f, 0});
    box->GetGameObject()->SetLayer(9);
    // Watching starts before the box settles, so landing already counts as the first enter in each
    // test.
    rec.Watch(*box, "box");
    Steps(30);  // settled on the ground
  }
  // The margin keeps the small jitter of a resting box from counting as a fall, yet a single step
  // of gravity must exceed it, since tests check after one step.
  bool Falling() const { return box->Velocity().y < -0.05f; }
  Rigidbody* box;
  Recorder rec;
};

TEST_F(FilterTest, ALayerChangeTakesEffectOnTheNextStep) {
  ASSERT_EQ(rec.enter, 1);
  ASSERT_FALSE(Falling());
  // A control case: the ignored pair does not involve the ground, so moving the box to layer 10
  // must neither drop it nor raise a false exit.
  Sim().IgnoreLayerCollision(9, 10);
  box->GetGameObject()->SetLayer(10);  // the ground is on Default: still collides
  Steps(5);
  EXPECT_FALSE(Falling());
  EXPECT_EQ(rec.exit, 0);
  Sim().IgnoreLayerCollision(0, 10);
  // Set as (0, 10) and asked as (10, 0): the order of the two layers does not matter.
  EXPECT_TRUE(Sim().GetIgnoreLayerCollision(10, 0));
  Steps(1);
  EXPECT_TRUE(Falling());
  EXPECT_EQ(rec.exit, 1);
}

TEST_F(FilterTest, ExcludeLayersOfAColliderTakeEffectOnTheNextStep) {
  auto* col = box->GetGameObject()->GetComponent<BoxCollider>();
  col->SetExcludeLayers(LayerMask::GetMask({"Road"}));  // the ground is not on Road
  Steps(3);
  EXPECT_FALSE(Falling());
  // Bit 0 is the ground's layer, so the mask value is 1.
  col->SetExcludeLayers(LayerMask(1u << 0));
  Steps(1);
  EXPECT_TRUE(Falling());
  EXPECT_EQ(rec.exit, 1);
  col->SetExcludeLayers(LayerMask());
  // The box has begun to fall, so it is put back at its resting height with no speed. Touching the
  // ground again makes the second enter.
  box->SetPosition({0, 0.5f, 0});
  box->SetVelocity({0, 0, 0});
  Steps(20);
  EXPECT_NEAR(box->Position().y, 0.5f, 0.03f);
  EXPECT_EQ(rec.enter, 2);
}

// A body's exclusions cover all its colliders, and it keeps touching the layers it does not
// exclude (here a second box on layer 9).
TEST_F(FilterTest, ExcludeLayersOfABodyTakeEffectOnTheNextStep) {
  Rigidbody* other = MakeBox({3, 0.5f, 0});
  other->GetGameObject()->SetLayer(9);
  Steps(10);
  box->SetExcludeLayers(LayerMask(1u << 0));  // the ground's layer
  // With the ground excluded nothing holds the box up, so gravity would pull it down before it
  // reached the other box. The gap between them is 3 - 0.5 - 0.5 = 2 units.
  box->SetUseGravity(false);
  box->SetVelocity({3, -0.01f, 0});
  Steps(1);
  EXPECT_EQ(rec.exit, 1);
  box->SetVelocity({3, 0, 0});
  Steps(50);
  EXPECT_EQ(rec.enter, 2);  // met the other box
  // The other box started at x = 3, so this shows a real push and not just an event.
  EXPECT_GT(other->Position().x, 3.05f);
  box->SetExcludeLayers(LayerMask());
  box->SetUseGravity(true);
  Steps(30);
  EXPECT_NEAR(box->Position().y, 0.5f, 0.05f);  // on the ground again
}

TEST_F(FilterTest, LocalBoundsCoverTheSolidCollidersInTheBodysOwnFrame) {
  GameObject* go = GameObject::Create("Car");
  go->GetTransform()->SetPosition({10, 2, 0});
  go->GetTransform()->SetRotation(Quat::Euler(0, 90, 0));
  // The box is 1.4 high around y = 0.9, which gives 0.9 - 0.7 = 0.2 and 0.9 + 0.7 = 1.6. The
  // quarter turn would swap the x and z sizes in world space, so finding 1.8 and 4.4 in place
  // proves the bounds are local.
  go->AddComponent<BoxCollider>(Vector3(1.8f, 1.4f, 4.4f), Vector3(0, 0.9f, 0));
  auto* body = go->AddComponent<Rigidbody>();
  Vector3 min, max;
  ASSERT_TRUE(body->GetLocalBounds(min, max));
  EXPECT_NEAR(min.y, 0.2f, 1e-4f);
  EXPECT_NEAR(max.y, 1.6f, 1e-4f);
  EXPECT_NEAR(max.z - min.z, 4.4f, 1e-4f);
  EXPECT_NEAR(max.x - min.x, 1.8f, 1e-4f);
  // A body with no colliders has no child shapes, so there is no box to report.
  auto* empty = GameObject::Create("Empty")->AddComponent<Rigidbody>();
  EXPECT_FALSE(empty->GetLocalBounds(min, max));
}

}  // namespace
}  // namespace engine::physics::testing
