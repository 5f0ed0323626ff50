/*
 * Checks that ParticleEffectPool keeps a queue of idle instances per effect key, hands out the one
 * idle longest and makes a new one when none is left. Each test takes and releases instances by
 * key and then looks at object identity, active state and the idle count.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/types.h"
#include "engine/testing/world_fixture.h"
#include "foundation/pooling/particle_effect_pool.h"

namespace foundation::pooling {
namespace {

using engine::render::ParticleSystem;

class ParticleEffectPoolTest : public engine::testing::WorldFixture {
 protected:
  void SetUp() override {
    engine::render::RegisterRenderTypes();
    // Set before Initialize, so that the value can be recognised in the settings of the instances
    // made for this key.
    pool._vehicleHitParticle.burst = 12;
    pool.Initialize();
  }
  ParticleEffectPool pool;
};

TEST_F(ParticleEffectPoolTest, InstancesAreMadeOnceAndComeBackInTheOrderTheyWereGiven) {
  EXPECT_EQ(pool.Get("nothing"), nullptr);
  ParticleSystem* a = pool.Get(ParticleEffectPool::VehicleHitParticleKey);
  ParticleSystem* b = pool.Get(ParticleEffectPool::VehicleHitParticleKey);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_TRUE(a->GetGameObject()->ActiveSelf());
  EXPECT_EQ(a->Settings().burst, 12);
  // Released as b, then a, the reverse of the order they were taken in; getting b back first shows
  // a queue rather than a stack.
  pool.Release(ParticleEffectPool::VehicleHitParticleKey, b);
  pool.Release(ParticleEffectPool::VehicleHitParticleKey, a);
  EXPECT_FALSE(a->GetGameObject()->ActiveSelf());
  EXPECT_EQ(a->GetTransform()->Parent(), pool.Root());
  EXPECT_EQ(pool.IdleCount(ParticleEffectPool::VehicleHitParticleKey), 2u);
  EXPECT_EQ(pool.Get(ParticleEffectPool::VehicleHitParticleKey), b) << "the one idle longest";
  EXPECT_EQ(pool.Get(ParticleEffectPool::VehicleHitParticleKey), a);
  pool.Release("nothing", a);
  EXPECT_TRUE(a->GetGameObject()->ActiveSelf()) << "an unknown key leaves the instance as it is";
}

// Given back twice, one instance would be handed to two callers; a queued instance that was
// destroyed meanwhile would be handed out dead.
TEST_F(ParticleEffectPoolTest, NoInstanceIsQueuedTwiceAndNoDeadOneIsHandedOut) {
  ParticleSystem* a = pool.Get(ParticleEffectPool::FrictionParticleKey);
  pool.Release(ParticleEffectPool::FrictionParticleKey, a);
  // The instance is already idle, so this release must add nothing: the count stays 1 and the next
  // two takes differ.
  pool.Release(ParticleEffectPool::FrictionParticleKey, a);
  EXPECT_EQ(pool.IdleCount(ParticleEffectPool::FrictionParticleKey), 1u);
  ParticleSystem* first = pool.Get(ParticleEffectPool::FrictionParticleKey);
  ParticleSystem* second = pool.Get(ParticleEffectPool::FrictionParticleKey);
  EXPECT_EQ(first, a);
  EXPECT_NE(second, a);

  pool.Release(ParticleEffectPool::FrictionParticleKey, first);
  // Destroyed at once while still queued, so the next take meets a dead entry, which it must
  // discard before making a new instance.
  engine::Object::DestroyImmediate(first->GetGameObject());
  ParticleSystem* fresh = pool.Get(ParticleEffectPool::FrictionParticleKey);
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(engine::IsAlive(fresh));
  // Releasing null queues nothing; the count of 0 also shows that the dead entry is gone.
  pool.Release(ParticleEffectPool::FrictionParticleKey, nullptr);
  EXPECT_EQ(pool.IdleCount(ParticleEffectPool::FrictionParticleKey), 0u);
}

}  // namespace
}  // namespace foundation::pooling
