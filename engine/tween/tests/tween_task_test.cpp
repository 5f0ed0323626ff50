/*
 * Checks how a coroutine that awaits a tween through Tweens::ToTask resumes, both when the tween
 * ends and when a token cancels the await. FadeThenMark raises its counter only once the co_await
 * has returned normally, so the counter tells a normal end from a cancelled one. The tests drive
 * time with Frames, and the fades write their progress into the fixture's value.
 */
#include <gtest/gtest.h>

#include "engine/tasks/cancellation.h"
#include "engine/testing/world_fixture.h"
#include "engine/tween/tween.h"

namespace engine::tween {
namespace {

class TweenTaskTest : public engine::testing::WorldFixture {
 protected:
  Tween Fade(float duration) {
    return Tweens::Float(0, 1, duration, [this](float v) { value = v; }).SetEase(Ease::Linear);
  }
  float value = 0;
};

Task<void> FadeThenMark(Tween tween, CancellationToken token, TweenCancelBehaviour onCancel, int* marks) {
  co_await Tweens::ToTask(tween, token, onCancel);
  ++*marks;
}

TEST_F(TweenTaskTest, AwaitEndsWhenTheTweenCompletesOrIsKilled) {
  int marks = 0;
  Tween fade = Fade(0.5f);
  bool userCallback = false;
  fade.OnComplete([&] { userCallback = true; });
  Task<void> a = FadeThenMark(fade, {}, TweenCancelBehaviour::Kill, &marks);
  Tween other = Fade(10);
  Task<void> b = FadeThenMark(other, {}, TweenCancelBehaviour::Kill, &marks);
  Task<void> c = FadeThenMark(Tween(), {}, TweenCancelBehaviour::Kill, &marks);  // nothing to wait for
  EXPECT_EQ(marks, 1);
  // 29 frames make 0.483 s, short of the 0.5 s fade, and two more make 0.517 s. Stepping past the
  // end avoids a check at exactly 30 frames, where rounding could decide.
  Frames(29, 1.0f / 60);
  EXPECT_FALSE(a.IsCompleted());
  Frames(2, 1.0f / 60);
  EXPECT_TRUE(a.IsCompleted());
  EXPECT_TRUE(userCallback);  // the await does not replace the tween's own callbacks
  other.Kill();
  EXPECT_TRUE(b.IsCompleted());
  EXPECT_EQ(marks, 3);
}

TEST_F(TweenTaskTest, CancellingTheAwaitKillsCompletesOrCancels) {
  struct Case {
    TweenCancelBehaviour behaviour;
    float valueAfter;
    bool canceled;
  };
  const Case cases[] = {
      {TweenCancelBehaviour::Kill, 0.25f, false},
      {TweenCancelBehaviour::Complete, 1.0f, false},
      {TweenCancelBehaviour::KillAndCancelAwait, 0.25f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.behaviour));
    int marks = 0;
    CancellationTokenSource cts;
    Tween fade = Fade(1);
    Task<void> task = FadeThenMark(fade, cts.Token(), c.behaviour, &marks);
    // A quarter of a one-second linear fade leaves value at 0.25, which tells a stop in place from
    // a jump to 1.
    Frames(1, 0.25f);
    cts.Cancel();
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FLOAT_EQ(value, c.valueAfter);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.IsCanceled(), c.canceled);
    EXPECT_EQ(marks, c.canceled ? 0 : 1);
  }
}

}  // namespace
}  // namespace engine::tween
