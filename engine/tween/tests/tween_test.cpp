/*
 * Pins down how tweens, sequences and group calls behave by stepping a test world and comparing
 * animated values and callback order. TweenTest supplies a float that FloatTween animates and a
 * list of names that the callbacks from Record append to, so one comparison shows both which
 * callbacks ran and in what order. Steps advances by kStep, so four steps play one second. The
 * text tests choose their own frame lengths, and the last test builds its worlds by hand so that a
 * handle can outlive one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/testing/world_fixture.h"
#include "engine/tween/tween.h"

namespace engine::tween {
namespace {

// Frames of a quarter second keep the arithmetic exact.
constexpr float kStep = 0.25f;

class TweenTest : public engine::testing::WorldFixture {
 protected:
  void Steps(int n) { Frames(n, kStep); }

  // Runs from whatever value holds when the tween starts, not when it is made. Linear easing makes
  // the expected numbers plain fractions: 0 to 10 over 1 s reads 2.5 after one step.
  Tween FloatTween(float end, float duration) {
    return Tweens::To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration)
        .SetEase(Ease::Linear);
  }

  float value = 0;
  std::vector<std::string> calls;
  // The name is copied into the lambda because the callback runs long after the parameter is gone.
  auto Record(std::string name) {
    return [this, name] { calls.push_back(name); };
  }
};

TEST_F(TweenTest, ValueTweenRunsItsCallbacksInOrderAndEndsInactive) {
  Tween t = FloatTween(10, 1).OnStart(Record("start")).OnComplete(Record("complete")).OnKill(Record("kill"));
  int updates = 0;
  t.OnUpdate([&] { ++updates; });
  EXPECT_TRUE(t.IsActive());
  Steps(1);
  EXPECT_FLOAT_EQ(value, 2.5f);
  EXPECT_EQ(calls, (std::vector<std::string>{"start"}));
  Steps(2);
  EXPECT_FLOAT_EQ(value, 7.5f);
  EXPECT_TRUE(t.IsPlaying());
  Steps(1);
  EXPECT_FLOAT_EQ(value, 10.0f);
  EXPECT_EQ(updates, 4);
  // "complete" comes before "kill" because auto-kill acts only after the move to the end has run
  // its callbacks.
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete", "kill"}));
  EXPECT_FALSE(t.IsActive());
  Steps(4);
  EXPECT_FLOAT_EQ(value, 10.0f);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, DelayReadsTheStartValueWhenTheTweenStarts) {
  Tween t = FloatTween(10, 1).SetDelay(0.5f);
  Steps(1);
  value = 6;  // moved by someone else during the delay
  // The second step brings the delay to exactly 0.5 s with no time left over, so the tween
  // captures 6 and writes it back unchanged. Two steps later it is half way from 6 to 10, at 8.
  Steps(1);
  EXPECT_FLOAT_EQ(value, 6.0f);  // starts exactly now
  Steps(2);
  EXPECT_FLOAT_EQ(value, 8.0f);
  Steps(2);
  EXPECT_FLOAT_EQ(value, 10.0f);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, ScaledTweensStopAtTimeScaleZeroAndUnscaledOnesGoOn) {
  float unscaledValue = 0;
  FloatTween(10, 1);
  Tweens::Float(0, 10, 1, [&](float v) { unscaledValue = v; }).SetEase(Ease::Linear).SetUpdate(true);
  bool realFired = false, scaledFired = false;
  Tweens::DelayedCall(0.5f, [&] { realFired = true; });
  Tweens::DelayedCall(
      0.5f, [&] { scaledFired = true; }, false);
  Time::SetTimeScale(0);
  Steps(2);
  EXPECT_FLOAT_EQ(value, 0.0f);
  EXPECT_FLOAT_EQ(unscaledValue, 5.0f);
  EXPECT_TRUE(realFired);
  EXPECT_FALSE(scaledFired);
  // At scale 2 one 0.25 s frame counts as 0.5 s of scaled time, enough for half of the scaled
  // tween and for the whole delay of the scaled call.
  Time::SetTimeScale(2);
  Steps(1);
  EXPECT_FLOAT_EQ(value, 5.0f);
  EXPECT_TRUE(scaledFired);
}

TEST_F(TweenTest, LoopTypesRepeatMirrorOrAddUp) {
  struct Case {
    LoopType type;
    std::vector<float> expected;  // after each quarter second of a 0.5 s tween to 10, two loops
  };
  // At 0.5 s the position already belongs to loop 1 at local time 0, hence the 0 for Restart. At
  // 1.0 s there is no further loop, so the last one is held at its end and reads 10.
  const Case cases[] = {
      {LoopType::Restart, {5, 0, 5, 10}},  // the end of a loop reads as the next loop's start
      {LoopType::Yoyo, {5, 10, 5, 0}},
      {LoopType::Incremental, {5, 10, 15, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // The getter reads value when each tween starts, so a leftover from the previous case would
    // shift the expected numbers.
    value = 0;
    int steps = 0;
    Tween t = FloatTween(10, 0.5f).SetLoops(2, c.type).OnStepComplete([&] { ++steps; });
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
      Steps(1);
      seen.push_back(value);
    }
    EXPECT_EQ(seen, c.expected);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(TweenTest, InfiniteLoopCountsStepsAndCompletesAtTheEndOfItsLoop) {
  int steps = 0;
  bool completed = false;
  Tween t = FloatTween(10, 0.5f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; }).OnComplete([&] {
    completed = true;
  });
  Steps(7);  // 1.75 s: three loops done, the fourth (backwards) half way
  EXPECT_EQ(steps, 3);
  EXPECT_FLOAT_EQ(value, 5.0f);
  EXPECT_EQ(t.Duration(), -1.0f);
  // Completing fixes the loop count at 3 + 1 = 4. The fourth loop runs backwards, so its end is
  // the start value 0, not 10.
  t.Complete();
  EXPECT_FLOAT_EQ(value, 0.0f);
  EXPECT_EQ(steps, 4);
  EXPECT_TRUE(completed);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillStopsWhereItIsAndCompleteJumpsToTheEnd) {
  float other = 0;
  Tween a = FloatTween(10, 1).OnComplete(Record("a complete"));
  Tween b = Tweens::Float(0, 10, 1, [&](float v) { other = v; }).OnComplete(Record("b complete"));
  Steps(1);
  a.Kill();
  b.Complete(false);  // no callbacks
  EXPECT_FLOAT_EQ(value, 2.5f);
  EXPECT_FLOAT_EQ(other, 10.0f);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(a.IsActive());
  EXPECT_FALSE(b.IsActive());

  Tween c = FloatTween(20, 1).OnComplete(Record("c complete"));
  // This tween has not had a frame yet, so completing it first captures the start value and then
  // writes 20, all within the call.
  c.Kill(true);
  EXPECT_FLOAT_EQ(value, 20.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"c complete"}));
}

TEST_F(TweenTest, GroupsAreControlledByTargetAndId) {
  int target = 0, otherTarget = 0;
  float a = 0, b = 0, c = 0;
  Tweens::Float(0, 10, 1, [&](float v) { a = v; }).SetEase(Ease::Linear).SetTarget(&target);
  Tweens::Float(0, 10, 1, [&](float v) { b = v; }).SetEase(Ease::Linear).SetTarget(&target).SetId("fade");
  Tweens::Float(0, 10, 1, [&](float v) { c = v; }).SetEase(Ease::Linear).SetTarget(&otherTarget);
  Steps(1);
  EXPECT_EQ(Tweens::Pause(&target), 2);
  // Paused tweens do not count as tweening, although they are still alive and can be resumed.
  EXPECT_FALSE(Tweens::IsTweening(&target));
  EXPECT_TRUE(Tweens::IsTweening(&otherTarget));
  Steps(1);
  EXPECT_FLOAT_EQ(a, 2.5f);
  EXPECT_FLOAT_EQ(c, 5.0f);
  EXPECT_EQ(Tweens::Play(&target), 2);
  // The second tween dies at 2.5 and keeps that value. Only one tween with this target is left, so
  // the Complete call below reports 1.
  EXPECT_EQ(Tweens::KillById("fade"), 1);
  Steps(1);
  EXPECT_FLOAT_EQ(a, 5.0f);
  EXPECT_FLOAT_EQ(b, 2.5f);
  EXPECT_EQ(Tweens::Complete(&target), 1);
  EXPECT_FLOAT_EQ(a, 10.0f);
  EXPECT_EQ(Tweens::Kill(&otherTarget), 1);
  EXPECT_EQ(Tweens::Kill(&otherTarget), 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, SequencePlacesTweensIntervalsAndCallbacksOnOneTimeline) {
  float x = 0, y = 0;
  Sequence seq = Tweens::CreateSequence();
  seq.Append(Tweens::Float(0, 1, 0.5f, [&](float v) { x = v; }).SetEase(Ease::Linear))
      .Join(Tweens::Float(0, 1, 1.0f, [&](float v) { y = v; }).SetEase(Ease::Linear))
      .AppendCallback(Record("after join"))  // at 1.0: the end of the longest so far
      .AppendInterval(0.5f)
      .AppendCallback(Record("after interval"))  // at 1.5
      .InsertCallback(0.25f, Record("inserted"))
      .Insert(1.5f, Tweens::Float(1, 3, 0.5f, [&](float v) { x = v; }).SetEase(Ease::Linear));
  seq.OnComplete(Record("complete"));
  // The last item starts at 1.5 and runs 0.5 s. The inserted callback at 0.25 lies inside the
  // timeline and adds no length.
  EXPECT_FLOAT_EQ(seq.Duration(), 2.0f);
  Steps(1);
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_FLOAT_EQ(y, 0.25f);
  EXPECT_EQ(calls, (std::vector<std::string>{"inserted"}));
  // Four steps reach exactly 1.0. A callback fires on the frame that lands on its time, so "after
  // join" has run, while the one at 1.5 waits for the sixth step.
  Steps(3);
  EXPECT_FLOAT_EQ(x, 1.0f);
  EXPECT_FLOAT_EQ(y, 1.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"inserted", "after join"}));
  Steps(3);
  EXPECT_FLOAT_EQ(x, 2.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"inserted", "after join", "after interval"}));
  Steps(1);
  EXPECT_FLOAT_EQ(x, 3.0f);
  EXPECT_EQ(calls.back(), "complete");
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceOwnsItsTweensAndLoopsWithThem) {
  Tween child = FloatTween(10, 0.5f).OnComplete(Record("child complete"));
  Sequence seq = Tweens::CreateSequence();
  seq.Append(child).AppendCallback(Record("end of loop")).SetLoops(2, LoopType::Restart).SetUpdate(true);
  // Once appended, the child takes neither control calls nor a second place in a sequence; both
  // throw instead of being ignored.
  EXPECT_THROW(child.Kill(), InvalidOperationError);
  EXPECT_THROW(seq.Append(child), InvalidOperationError);
  Time::SetTimeScale(0);
  // The second step lands on the loop boundary: the first loop is played out with its callbacks,
  // then the child is rewound silently. The third step brings it to 5 again, so each name is
  // recorded once.
  Steps(3);  // 0.75 s: second loop, half way
  EXPECT_FLOAT_EQ(value, 5.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"child complete", "end of loop"}));
  EXPECT_EQ(Tweens::ActiveCount(), 1);  // the child is not a top-level tween
  seq.Kill();
  EXPECT_FALSE(child.IsActive());
  Steps(2);
  EXPECT_FLOAT_EQ(value, 5.0f);
}

TEST_F(TweenTest, YoyoSequenceRunsBackwardsThroughItsCallbacks) {
  Sequence seq = Tweens::CreateSequence();
  seq.Append(FloatTween(10, 1)).InsertCallback(0.5f, Record("middle")).SetLoops(2, LoopType::Yoyo);
  std::vector<float> seen;
  for (int i = 0; i < 8; ++i) {
    Steps(1);
    seen.push_back(value);
  }
  EXPECT_EQ(seen, (std::vector<float>{2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0}));
  EXPECT_EQ(calls, (std::vector<std::string>{"middle", "middle"}));
}

TEST_F(TweenTest, TransformTweensMoveTheTransformAndEndQuietlyWhenItIsDestroyed) {
  GameObject* go = GameObject::Create("box");
  Transform* tr = go->GetTransform();
  tr->SetPosition({1, 0, 0});
  Tween move = Tweens::Move(*tr, {3, 4, 0}, 1).SetEase(Ease::Linear);
  Tween scale = Tweens::Scale(*tr, 2.0f, 1).SetEase(Ease::Linear);
  // Half way from (1, 0, 0) to (3, 4, 0) is (2, 2, 0), and half way from scale 1 to 2 is 1.5.
  Steps(2);
  EXPECT_NEAR(tr->Position().x, 2.0f, 1e-5f);
  EXPECT_NEAR(tr->Position().y, 2.0f, 1e-5f);
  EXPECT_NEAR(tr->LocalScale().z, 1.5f, 1e-5f);
  EXPECT_TRUE(Tweens::IsTweening(tr));
  Object::Destroy(go);
  Steps(2);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(scale.IsActive());
  EXPECT_EQ(log.Count(LogType::Exception), 0);
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(TweenTest, LinkedTweenIsKilledWithItsOwner) {
  GameObject* go = GameObject::Create("popup");
  Tween t = FloatTween(10, 1).SetLink(*go).OnComplete(Record("complete"));
  Steps(1);
  Object::Destroy(go);
  // The link is checked before the tween advances, so value stays at the 2.5 of the first step and
  // no completion is reported.
  Steps(2);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FLOAT_EQ(value, 2.5f);
  EXPECT_TRUE(calls.empty());
}

TEST_F(TweenTest, PooledTweensAreReusedAndOldHandlesCannotReachThem) {
  Tween first = FloatTween(1, 0.25f);
  Steps(1);
  EXPECT_FALSE(first.IsActive());
  const int pooled = Tweens::PooledCount();
  Tween second = FloatTween(5, 1);
  EXPECT_EQ(Tweens::PooledCount(), pooled);  // the same object, taken back from the pool
  first.Kill();
  // If the stale handle reached the reused object, this delay would hold the second tween back. It
  // still moves a quarter of the way from 1 to 5 in the next step and reads 2.
  first.SetDelay(3);
  EXPECT_TRUE(second.IsActive());
  Steps(1);
  EXPECT_FLOAT_EQ(value, 2.0f);
  EXPECT_FALSE(first == second);
}

TEST_F(TweenTest, RestartAndGotoReplayATweenThatIsKeptAlive) {
  Tween t = FloatTween(10, 1).SetAutoKill(false).OnComplete(Record("complete"));
  // A completed tween with auto-kill off stays alive but is skipped by the frame update until it
  // is moved or restarted.
  Steps(4);
  EXPECT_TRUE(t.IsActive());
  EXPECT_TRUE(t.IsComplete());
  t.Goto(0.5f);
  EXPECT_FLOAT_EQ(value, 5.0f);
  Steps(1);
  EXPECT_FLOAT_EQ(value, 5.0f);  // Goto without play pauses
  t.Restart();
  EXPECT_FLOAT_EQ(value, 0.0f);
  Steps(4);
  EXPECT_FLOAT_EQ(value, 10.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"complete", "complete"}));
  // With auto-kill off nothing else ends this tween, so the test kills it itself.
  t.Kill();
}

TEST_F(TweenTest, FailingCallbackIsLoggedAndTheTweenGoesOn) {
  FloatTween(10, 0.5f).OnStart([] { throw std::runtime_error("boom"); }).OnComplete(Record("complete"));
  Steps(2);
  EXPECT_TRUE(log.Contains("boom"));
  EXPECT_FLOAT_EQ(value, 10.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"complete"}));
}

TEST_F(TweenTest, CallbacksMayKillAndStartTweensWhileTheyRun) {
  Tween other = Tweens::Float(0, 1, 1, [](float) {});
  float chained = 0;
  // The finishing tween is still alive while its own callback runs, so KillAll ends it too. The
  // tween made afterwards joins the list behind the current walk and gets its first time in the
  // next frame, where 0.25 s of 0.5 s gives 2.
  FloatTween(10, 0.25f).OnComplete([&] {
    other.Kill();
    Tweens::KillAll();
    Tweens::Float(0, 4, 0.5f, [&](float v) { chained = v; }).SetEase(Ease::Linear);
  });
  Steps(1);
  EXPECT_FALSE(other.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 1);
  Steps(1);
  EXPECT_FLOAT_EQ(chained, 2.0f);
}

}  // namespace
}  // namespace engine::tween

namespace engine::tween {
namespace {

class TextTweenTest : public engine::testing::WorldFixture {};

TEST_F(TextTweenTest, TypesLettersInReadingOrderKeepingTagsWhole) {
  std::vector<std::string> seen;
  // A closing tag is written together with the letter that follows it, so "</b>" first appears
  // with the "l" and not right after the accented letter.
  Tweens::Text([&](const std::string& s) { seen.push_back(s); }, "<b>Hé</b>llo", 1.0f);
  for (int i = 0; i < 5; ++i) Frames(1, 0.2f);
  // Five letters over five frames, one a frame; the accent stays one letter.
  EXPECT_EQ(seen, (std::vector<std::string>{"<b>H", "<b>Hé", "<b>Hé</b>l", "<b>Hé</b>ll", "<b>Hé</b>llo"}));

  std::vector<std::string> plain;
  Tweens::Text([&](const std::string& s) { plain.push_back(s); }, "a<b", 0.5f, false);
  Frames(2, 0.25f);
  EXPECT_EQ(plain.back(), "a<b");
  EXPECT_EQ(plain.front(), "a<");  // without rich text a '<' is a letter like any other
}

}  // namespace
}  // namespace engine::tween

namespace engine::tween {
namespace {

// The inner scope destroys the first world while the handle lives on. Objects in a new world start
// at generation 1 again, so telling the two handles apart rests on which object they refer to and
// not on the generation alone.
TEST(TweenWorldTest, HandlesFromAWorldThatIsGoneReadAsInactive) {
  Tween old;
  {
    World first;
    old = Tweens::Float(0, 1, 1, [](float) {});
    EXPECT_TRUE(old.IsActive());
  }
  World second;
  EXPECT_EQ(Tweens::ActiveCount(), 0);  // group calls make nothing
  EXPECT_FALSE(old.IsActive());
  old.Kill();
  old.Complete();
  Tween fresh = Tweens::DelayedCall(0.1f, [] {});
  EXPECT_FALSE(old == fresh);
  EXPECT_TRUE(fresh.IsActive());
}

}  // namespace
}  // namespace engine::tween
