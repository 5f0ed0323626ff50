/*
 * Checks that running tweens and a looping sequence allocate nothing per frame, by counting heap
 * allocations over a stretch of frames, and that killed tweens are reused from the pool.
 */
#include <gtest/gtest.h>

#include "engine/alloccount/alloc_counter.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/testing/world_fixture.h"
#include "engine/tween/tween.h"

using engine::alloccount::g_allocations;
using engine::alloccount::g_counting;

namespace engine::tween {
namespace {

class TweenAllocationTest : public engine::testing::WorldFixture {};

TEST_F(TweenAllocationTest, RunningTweensAllocateNothingPerFrame) {
  float values[16] = {};
  for (float& v : values)
    Tweens::Float(0, 1, 0.3f, [&v](float x) { v = x; }).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutBounce);
  GameObject* go = GameObject::Create("box");
  Tweens::Move(*go->GetTransform(), {1, 2, 3}, 0.7f).SetLoops(-1, LoopType::Incremental);
  Sequence seq = Tweens::CreateSequence();
  int ticks = 0;
  seq.Append(Tweens::Scale(*go->GetTransform(), 2.0f, 0.2f))
      .AppendCallback([&ticks] { ++ticks; })
      .AppendInterval(0.1f)
      .SetLoops(-1)
      .SetUpdate(true);
  // These frames run uncounted, so that one-time allocations at the start are not charged to the
  // steady state.
  Frames(10);

  g_allocations = 0;
  g_counting = true;
  ::operator delete(::operator new(8));  // the counter itself works
  EXPECT_EQ(g_allocations.load(), 1);
  // Clears the probe allocation and whatever the check above allocated.
  g_allocations = 0;
  Frames(120);
  // Counting stops before the checks, which may allocate themselves.
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
  EXPECT_GT(ticks, 5);

  // Finished tweens go back to the pool: making the same number again makes no new objects.
  Tweens::KillAll();
  // Runs a frame after the kill before the pool is counted.
  Frames(1);
  const int pooled = Tweens::PooledCount();
  for (int i = 0; i < 18; ++i) Tweens::DelayedCall(0.1f, [] {});
  EXPECT_EQ(Tweens::PooledCount(), pooled);
}

}  // namespace
}  // namespace engine::tween
