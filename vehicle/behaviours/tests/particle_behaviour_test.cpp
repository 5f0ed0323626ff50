/*
 * Checks that a car's crash and scrape effects are taken from the shared pool at the right moment
 * and given back. Crash raises the crash event by hand, while LeanOnWall starts a static contact
 * that the wall beside the wheels keeps alive; frames then carry the effects through their delays.
 * The pool's idle counts show whether an effect was taken or returned. The pool is one shared
 * instance, read from a resource that SetUp writes and unloaded after each test.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/render/types.h"
#include "foundation/pooling/particle_effect_pool.h"
#include "foundation/pooling/types.h"
#include "vehicle/behaviours/tests/car_fixture.h"
#include "vehicle/behaviours/vehicle_crash_behaviour.h"
#include "vehicle/behaviours/vehicle_particle_behaviour.h"

namespace vehicle::behaviours::testing {
namespace {

using engine::Vector3;
using engine::physics::Collision;
using engine::physics::ContactPoint;
using foundation::pooling::ParticleEffectPool;

class ParticleBehaviourTest : public CarFixture {
 protected:
  void SetUp() override {
    // The types are registered before the resource is used, since the JSON names its class by its
    // $type.
    engine::render::RegisterRenderTypes();
    foundation::pooling::RegisterPoolingTypes();
    WriteResource("ParticleEffectPool", R"({"$type": "Foundation.Pooling.ParticleEffectPool",
        "_vehicleHitParticle": {"burst": 20}, "_vehicleHitParticleFront": {"burst": 30},
        "_frictionParticle": {"rate": 40, "looping": true}})");
    MakeScopes();
    car = MakeCar("Player");
    services.vehicles->active = car;
    crash = controllerOf->AddBehaviour<VehicleCrashBehaviour>();
    particles = controllerOf->AddBehaviour<VehicleParticleBehaviour>();
    // The pool is fetched only after its resource has been written. If it is null, the fatal
    // assertion in SetUp keeps the test body from running.
    pool = ParticleEffectPool::Instance();
    ASSERT_NE(pool, nullptr);
  }
  // Unloading keeps idle effects of one test out of the exact counts of the next.
  void TearDown() override { ParticleEffectPool::Unload(); }
  Collision Contact(engine::GameObject* other, Vector3 impulse, Vector3 relative, Vector3 point) {
    Collision c;
    c.gameObject = other;
    c.transform = other->GetTransform();
    c.collider = other->GetComponent<engine::physics::Collider>();
    c.rigidbody = other->GetComponent<engine::physics::Rigidbody>();
    c.layer = other->Layer();
    c.impulse = impulse;
    c.relativeVelocity = relative;
    contact.point = point;
    // The span points at the fixture's contact member, so the result must be used before the next
    // call changes the point.
    c.contacts = std::span<const ContactPoint>(&contact, 1);
    return c;
  }
  // A crash of this car at an angle, as its crash behaviour reports one.
  void Crash(float angle) {
    // The crash behaviour's own record is changed and then sent, so listeners find the same data
    // in the event and in the behaviour. That matters because the event is shared by all cars and
    // carries no separate sender.
    crash->CurrentDynamicCollision.Angle = angle;
    crash->CurrentDynamicCollision.FirstContactPoint = Vector3(0.9f, 0.5f, 1.5f);
    VehicleCrashBehaviour::OnDynamicCollision.Invoke(crash->CurrentDynamicCollision);
  }
  // A wall 0.3 m beyond the right wheels that the car leans on.
  engine::GameObject* LeanOnWall() {
    // With the car and the wall both kinematic, neither is pushed away and the gap lasts until a
    // test moves the wall.
    car->GetRigidbody()->SetIsKinematic(true);
    const float wheelX = car->Wheel(1).WorldPosition().x;
    // 0.8 is the 0.3 gap plus half of the wall's width of 1.
    engine::GameObject* wall = MakeBody("Wall", {wheelX + 0.8f, 0.3f, 0}, {0, 0, 0}, 0, Vector3(1, 3, 20));
    wall->GetComponent<engine::physics::Rigidbody>()->SetIsKinematic(true);
    Frames(1);
    crash->HandleCollisionEnter(Contact(wall, {-1, 0, 0}, {1, 0, 0}, Vector3(wheelX, 0, 0)));
    return wall;
  }
  engine::vehiclekit::VehicleController* car = nullptr;
  VehicleCrashBehaviour* crash = nullptr;
  VehicleParticleBehaviour* particles = nullptr;
  ParticleEffectPool* pool = nullptr;
  ContactPoint contact;
};

TEST_F(ParticleBehaviourTest, HitsAlongTheCarAndFromTheSideTakeTheirEffectAndComeBackAfterPointEightSeconds) {
  struct Case {
    float angle;
    const char* key;
  };
  // 90 is a hit along the car's length and takes the front effect; 64 and 120 lie to either side
  // of it and take the other one.
  for (const Case c :
       {Case{64, ParticleEffectPool::VehicleHitParticleKey}, Case{90, ParticleEffectPool::VehicleHitFrontKey},
        Case{120, ParticleEffectPool::VehicleHitParticleKey}}) {
    SCOPED_TRACE(c.angle);
    // If nothing was idle, the effect made for this hit joins the pool and leaves 1. Otherwise the
    // count returns to what it was, as when 120 reuses the effect that 64 gave back.
    const std::size_t idle = pool->IdleCount(c.key);
    Crash(c.angle);
    ASSERT_EQ(particles->HitsInFlight(), 1u);
    // Thirty frames fall short of the 0.8 s and fifty-five go past it.
    Frames(30);
    EXPECT_EQ(particles->HitsInFlight(), 1u);
    Frames(25);
    EXPECT_EQ(particles->HitsInFlight(), 0u);
    EXPECT_EQ(pool->IdleCount(c.key), std::max<std::size_t>(idle, 1u));
  }
}

// A scrape gives a looping stream at the rear wheel after 0.3 s; another car's scrape ending
// does not stop it (the end event is raised for every car); this car's own end gives it back.
TEST_F(ParticleBehaviourTest, AScrapeStreamsUntilThisCarsOwnScrapeEnds) {
  engine::GameObject* wall = LeanOnWall();
  ASSERT_TRUE(crash->IsInStaticCollision());
  Frames(10);
  EXPECT_EQ(particles->FrictionParticle(), nullptr) << "not before 0.3 s";
  Frames(12);
  engine::render::ParticleSystem* stream = particles->FrictionParticle();
  ASSERT_NE(stream, nullptr);
  EXPECT_TRUE(stream->IsLooping());
  EXPECT_TRUE(stream->IsEmitting());
  // The stream hangs under the car so that it travels with it while it loops.
  EXPECT_EQ(stream->GetTransform()->Parent(), car->GetTransform());
  VehicleCrashBehaviour::OnStaticCollisionEnded.Invoke(VehicleCollisionData{});  // some other car's
  EXPECT_EQ(particles->FrictionParticle(), stream);
  // Far out at x = 50 the wall is beyond the probe's reach, so this car's own contact ends.
  wall->GetTransform()->SetPosition({50, 0.3f, 0});
  Frames(4);
  ASSERT_FALSE(crash->IsInStaticCollision());
  EXPECT_EQ(particles->FrictionParticle(), nullptr);
  EXPECT_EQ(pool->IdleCount(ParticleEffectPool::FrictionParticleKey), 1u);
  // The pointer may still be read here because the pool keeps the returned effect and only
  // deactivates it.
  EXPECT_FALSE(stream->GetGameObject()->ActiveSelf());
}

TEST_F(ParticleBehaviourTest, AShortScrapeShowsNothingAndARemovedBehaviourGivesItsStreamBack) {
  engine::GameObject* wall = LeanOnWall();
  // Five frames end the scrape before the 0.3 s are over. The thirty that follow go well past that
  // time, so a start that was merely delayed and not cancelled would show up.
  Frames(5);
  wall->GetTransform()->SetPosition({50, 0.3f, 0});
  Frames(30);
  EXPECT_EQ(particles->FrictionParticle(), nullptr);
  EXPECT_EQ(pool->IdleCount(ParticleEffectPool::FrictionParticleKey), 0u) << "never taken";

  // Puts the wall back with the same gap for a second contact, this time long enough to get a
  // stream.
  wall->GetTransform()->SetPosition({car->Wheel(1).WorldPosition().x + 0.8f, 0.3f, 0});
  Frames(1);
  crash->HandleCollisionEnter(Contact(wall, {-1, 0, 0}, {1, 0, 0}, Vector3(car->Wheel(1).WorldPosition().x, 0, 0)));
  Frames(25);
  ASSERT_NE(particles->FrictionParticle(), nullptr);
  // Taken off the car mid-scrape, the looping stream goes back rather than looping on unowned.
  particles->RemoveBehaviour();
  EXPECT_EQ(pool->IdleCount(ParticleEffectPool::FrictionParticleKey), 1u);
}

// A hit effect under a car that is destroyed goes with the car; its delayed return later must not
// touch it, and the pool still hands out live effects.
TEST_F(ParticleBehaviourTest, AHitUnderADestroyedCarIsNotTouchedAfterwards) {
  Crash(30);
  ASSERT_EQ(particles->HitsInFlight(), 1u);
  engine::Object::Destroy(car->GetGameObject());
  // Sixty frames go past the 0.8 s, so the delayed return falls due when the effect no longer
  // exists.
  Frames(60);
  // Had the destroyed effect been put back among the idle ones, the pool could hand it out here.
  engine::render::ParticleSystem* next = pool->Get(ParticleEffectPool::VehicleHitParticleKey);
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(engine::IsAlive(next));
  EXPECT_TRUE(next->GetGameObject()->ActiveSelf());
}

}  // namespace
}  // namespace vehicle::behaviours::testing
