/*
 * Feeds hand-built collision reports to the crash behaviour of a spawned car and checks what it
 * records and which events it raises. CrashTest builds the car, adds the behaviour and counts its
 * events through scoped subscriptions; the tests then call the enter and exit handlers directly
 * and step frames so that flags clear, records expire and side probes run. CrashHornTest puts a
 * fake audio service under the same setup and rewrites the settings between rows. IsCrash is
 * tested on its own, without a scene.
 */
#include <gtest/gtest.h>

#include "engine/physics/physics_types.h"
#include "vehicle/behaviours/gameplay_dynamics_settings.h"
#include "vehicle/behaviours/tests/car_fixture.h"
#include "vehicle/behaviours/vehicle_crash_behaviour.h"

namespace vehicle::behaviours::testing {
namespace {

using engine::Vector3;
using engine::physics::Collision;
using engine::physics::ContactPoint;

// crash is the expected answer of IsCrash(5, 1), where 5 limits speed along the car's length and 1
// limits speed across it.
struct CrashCase {
  Vector3 impulse;
  Vector3 velocity;
  bool crash;
};

// The larger impulse component picks the axis: {0, 0.6, 0.8} leans to z and is held against 5,
// while {0.6, 0.8, 0} leans to y and is no crash even at speed 9. In the row from behind both z
// values are negative, so comparing the signed velocity -6 with 5 would wrongly answer false.
TEST(CollisionDataTest, CrashNeedsAHitAlongAnAxisFasterThanItsLimit) {
  const CrashCase cases[] = {
      {{0, 0.6f, 0.8f}, {0, 0, 6}, true},                                          // along the length, 6 > 5
      {{0, 0.6f, -0.8f}, {0, 0, -6}, true},                                        // from behind
      {{0.8f, 0.6f, 0}, {1, 0, 0}, false},                                         // from the side, 1 is not above 1
      {{0.8f, 0.6f, 0}, {1.5f, 0, 0}, true}, {{0, 0.6f, 0.8f}, {0, 0, 5}, false},  // strict
      {{0.6f, 0.8f, 0}, {9, 0, 9}, false},                                         // mostly vertical impulse
  };
  for (const auto& c : cases) {
    VehicleCollisionData d;
    d.Impulse = c.impulse;
    d.Velocity = c.velocity;
    EXPECT_EQ(c.crash, d.IsCrash(5, 1)) << c.impulse.x << "," << c.impulse.z << " v " << c.velocity.x << ","
                                        << c.velocity.z;
  }
}

// The counters rise for a report from whichever car raised it, because the events belong to the
// class. A test that adds a second crash behaviour has to allow for that.
class CrashTest : public CarFixture {
 protected:
  void SetUp() override {
    MakeScopes();
    car = MakeCar("Player");
    services.vehicles->active = car;
    crash = controllerOf->AddBehaviour<VehicleCrashBehaviour>();
    // The callbacks capture this, so the subscriptions are kept in subs and end with the fixture;
    // a callback left on a class-wide event would outlive the test.
    subs.push_back(VehicleCrashBehaviour::OnDynamicCollision.SubscribeScoped(
        [this](const VehicleCollisionData&) { ++dynamicEvents; }));
    subs.push_back(VehicleCrashBehaviour::OnStaticCollisionStarted.SubscribeScoped(
        [this](const VehicleCollisionData&) { ++staticStarts; }));
    subs.push_back(VehicleCrashBehaviour::OnStaticCollisionEnded.SubscribeScoped(
        [this](const VehicleCollisionData&) { ++staticEnds; }));
  }
  // A contact with `other` as the kit reports it.
  Collision Contact(engine::GameObject* other, Vector3 impulse, Vector3 relative, Vector3 point = Vector3(0, 0, 2)) {
    Collision c;
    c.gameObject = other;
    c.transform = other->GetTransform();
    c.collider = other->GetComponent<engine::physics::Collider>();
    c.rigidbody = other->GetComponent<engine::physics::Rigidbody>();
    c.layer = other->Layer();
    c.impulse = impulse;
    c.relativeVelocity = relative;
    // The collision views the fixture's one contact member through a span and owns nothing. A
    // second call changes the point seen by an earlier result, so use each result before making
    // the next.
    contact.point = point;
    c.contacts = std::span<const ContactPoint>(&contact, 1);
    return c;
  }

  engine::vehiclekit::VehicleController* car = nullptr;
  VehicleCrashBehaviour* crash = nullptr;
  ContactPoint contact;
  std::vector<engine::Subscription> subs;
  int dynamicEvents = 0, staticStarts = 0, staticEnds = 0;
};

// Follows one record through its life: entered, left, touched again after 1 s, left again and gone
// after 2.2 s. Only the first and the last entry raise the event, which gives the final count of
// 2.
TEST_F(CrashTest, ADynamicCrashIsRecordedAndReportedOnceUntilItsRecordExpires) {
  engine::GameObject* traffic = MakeBody("Traffic", {0, 0, 30}, {0, 0, 10});
  crash->HandleCollisionEnter(Contact(traffic, {0, 0, -1}, {0, 0, 8}));
  EXPECT_TRUE(crash->HasNewDynamicCollision());
  EXPECT_EQ(1, dynamicEvents);
  VehicleCollisionData record;
  ASSERT_TRUE(crash->TryGetCollisionData(traffic, record));
  // An exit time of -1 marks a record whose contact is still going on.
  EXPECT_FLOAT_EQ(-1, record.ExitTime);
  EXPECT_NEAR(90, crash->CurrentDynamicCollision.Angle, 0.01f);  // along the length
  // The flag lasts one frame: a single step clears it although no exit has been reported yet.
  Frames(1);
  EXPECT_FALSE(crash->HasNewDynamicCollision());

  crash->HandleCollisionExit(Contact(traffic, {0, 0, -1}, {0, 0, 8}));
  Seconds(1.0);
  // Touching again before the record expired only renews it.
  crash->HandleCollisionEnter(Contact(traffic, {0, 0, -1}, {0, 0, 8}));
  EXPECT_FALSE(crash->HasNewDynamicCollision());
  EXPECT_EQ(1, dynamicEvents);
  ASSERT_TRUE(crash->TryGetCollisionData(traffic, record));
  // The repeated touch shows only in the record itself, since neither the flag nor the event
  // reacts to it.
  EXPECT_GT(record.RedundantImpactTime, 0);
  crash->HandleCollisionExit(Contact(traffic, {0, 0, -1}, {0, 0, 8}));
  // 2.2 s without contact outlasts the record where 1 s did not, so the entry that follows counts
  // as new.
  Seconds(2.2);
  EXPECT_FALSE(crash->TryGetCollisionData(traffic, record));
  crash->HandleCollisionEnter(Contact(traffic, {0, 0, -1}, {0, 0, 8}));
  EXPECT_EQ(2, dynamicEvents);
}

// A sideways speed of 0.5 is too low to be reported as a crash, yet the flag is set. Code that
// reads the flag must not take it to mean that the event was raised.
TEST_F(CrashTest, AGentleDynamicContactSetsTheFlagButReportsNothing) {
  engine::GameObject* traffic = MakeBody("Traffic", {0, 0, 30}, {0, 0, 10});
  crash->HandleCollisionEnter(Contact(traffic, {1, 0, 0}, {0.5f, 0, 0}));
  EXPECT_TRUE(crash->HasNewDynamicCollision());
  EXPECT_EQ(0, dynamicEvents);
}

// The body has a rigidbody and still creeps at 0.05, so being static here does not mean being
// without a rigidbody or fully at rest.
TEST_F(CrashTest, ASlowBodyIsStaticAndOnOpenRoadTheContactEndsAtTheFirstProbe) {
  engine::GameObject* slow = MakeBody("Barrier", {3, 0, 0}, {0.05f, 0, 0}, 0);
  crash->HandleCollisionEnter(Contact(slow, {-1, 0, 0}, {2, 0, 0}, Vector3(1, 0, 0)));
  EXPECT_TRUE(crash->IsInStaticCollision());
  EXPECT_EQ(1, staticStarts);
  // The impulse points to -x, away from the body, while the stored direction is +x, the side the
  // body is on.
  EXPECT_EQ(Vector3(1, 0, 0), crash->CurrentStaticCollision.CollisionDirectionLeftRight);  // on the right
  // A second static contact while one is active is ignored.
  crash->HandleCollisionEnter(Contact(slow, {-1, 0, 0}, {2, 0, 0}, Vector3(1, 0, 0)));
  EXPECT_EQ(1, staticStarts);
  // Nothing within 5 m beside the car (the car's own body does not count): the contact ends.
  engine::Object::Destroy(slow);
  Frames(1);
  EXPECT_FALSE(crash->IsInStaticCollision());
  EXPECT_EQ(1, staticEnds);
}

TEST_F(CrashTest, AWallBesideTheCarKeepsTheStaticContactUntilTheCarPullsAway) {
  // A kinematic car stays where it is put, so the gap to the wall changes only when the test moves
  // the wall.
  car->GetRigidbody()->SetIsKinematic(true);
  // A wall 0.3 m beyond the right wheels.
  const float wheelX = car->Wheel(1).WorldPosition().x;
  // The box is 1 wide, so its centre lies half a width (0.5) beyond the 0.3 gap.
  engine::GameObject* wall = MakeBody("Wall", {wheelX + 0.3f + 0.5f, 0.3f, 0}, {0, 0, 0}, 0, Vector3(1, 3, 20));
  wall->GetComponent<engine::physics::Rigidbody>()->SetIsKinematic(true);
  Frames(1);
  crash->HandleCollisionEnter(Contact(wall, {-1, 0, 0}, {1, 0, 0}, Vector3(wheelX, 0, 0)));
  ASSERT_TRUE(crash->IsInStaticCollision());
  // On open road one frame was enough to end the contact; lasting seven shows that the probe finds
  // the wall.
  Frames(7);
  EXPECT_TRUE(crash->IsInStaticCollision());
  // The near face is now 2.5 - 0.5 = 2 m from the wheel. That is still within the 5 m searched, so
  // the contact ends because the gap has grown, not because the wall is gone.
  wall->GetTransform()->SetPosition({wheelX + 2.5f, 0.3f, 0});
  Frames(4);
  EXPECT_FALSE(crash->IsInStaticCollision());
  EXPECT_EQ(1, staticEnds);
}

// The horn plays for a crash with a car on any layer of the traffic mask, however many layers
// the mask holds; the player's own crash sound plays whatever the mask.
class CrashHornTest : public CrashTest {
 protected:
  void SetUp() override {
    // The fake has to be in place before the base SetUp, which builds the scopes and the
    // behaviour.
    services.audio = std::make_shared<FakeAudio>();
    CrashTest::SetUp();
  }
  // Drops the last row's mask so that it does not carry over into later tests.
  void TearDown() override { GameplayDynamicsSettings::Unload(); }
};

// A layer matches when its bit is in the mask: layer 10 is bit 1024, held by 1024 and by 3072 but
// not by 2048 or 0. Comparing the whole mask with one layer's bit would fail the rows with two
// layers.
TEST_F(CrashHornTest, AnyTrafficMaskHoldingTheOtherCarsLayerPlaysTheHorn) {
  struct Case {
    std::uint32_t mask;
    int layer;
    bool horn;
  } cases[] = {
      {1u << 10, 10, true},
      {(1u << 10) | (1u << 11), 10, true},  // two traffic layers
      {(1u << 10) | (1u << 11), 11, true},
      {1u << 11, 10, false},
      {0, 10, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mask " << c.mask << ", layer " << c.layer);
    // Unloading first makes the next use read the resource written below instead of keeping the
    // previous row's mask.
    GameplayDynamicsSettings::Unload();
    WriteResource(
        "GameplayDynamicsSettings",
        R"({"$type":"Vehicle.Behaviours.GameplayDynamicsSettings","trafficLayerMask":)" + std::to_string(c.mask) + "}");
    // The fake collects names across rows, so both lists are emptied to allow an exact comparison.
    services.audio->randomPlayed.clear();
    services.audio->played.clear();
    // Each row needs a new body, because records are kept per body and hitting the same one again
    // would only renew its record.
    engine::GameObject* other = MakeBody("Traffic", {0, 0, 30}, {0, 0, 10}, c.layer);
    crash->HandleCollisionEnter(Contact(other, {0, 0, -1}, {0, 0, 8}));
    EXPECT_EQ(services.audio->randomPlayed,
              c.horn ? std::vector<std::string>{"sfx_crashHorn"} : std::vector<std::string>{});
    EXPECT_EQ(services.audio->played, std::vector<std::string>{"sfx_crashImpactSmall"});
  }
}

TEST_F(CrashTest, RemovingTheBehaviourKeepsOtherListenersOfTheKit) {
  int others = 0;
  auto keep = car->OnCollisionEnter.SubscribeScoped([&](const Collision&) { ++others; });
  // This count holds both the listener above and the crash behaviour's own, so a drop of exactly
  // one shows that only the latter left.
  const std::size_t before = car->OnCollisionEnter.Count();
  engine::Object::Destroy(crash->GetGameObject());
  Frames(1);
  EXPECT_EQ(before - 1, car->OnCollisionEnter.Count());
  engine::GameObject* traffic = MakeBody("Traffic", {0, 0, 30}, {0, 0, 10});
  // Raising the kit's event by hand reaches whoever is still subscribed; a handler left behind by
  // the behaviour would show up in dynamicEvents.
  car->OnCollisionEnter.Invoke(Contact(traffic, {0, 0, -1}, {0, 0, 8}));
  EXPECT_EQ(1, others);
  EXPECT_EQ(0, dynamicEvents);
}

}  // namespace
}  // namespace vehicle::behaviours::testing
