/*
 * Exercises tasks against a live world by stepping frames and checking what has finished after
 * each step. Small coroutines at file scope serve as the tasks; some take references to locals of
 * the test, which must outlive the running coroutine. Most timing checks count frames or simulated
 * seconds, while the worker tests use the real clock and wait with a deadline. The outcome is read
 * from the status or result of the Task.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/tasks/background_jobs.h"
#include "engine/tasks/tasks.h"
#include "engine/testing/world_fixture.h"

using namespace engine;

namespace {

class TaskTest : public engine::testing::WorldFixture {
 protected:
  // Worker threads run on the machine's clock: step frames until done or a generous deadline.
  bool FramesUntilDoneOnWorkers(const std::function<bool()>& done) {
    // The small steps give posted handles an Update to resume in, and the yield lets the workers
    // run between them.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      world->Step(0.001f);
      std::this_thread::yield();
    }
    return done();
  }
};

// Records the loop phase each awaiter resumes in.
class PhaseProbe : public Component {
 public:
  std::vector<std::string>* out = nullptr;

 protected:
  void Update() override { out->push_back("Update"); }
  void LateUpdate() override { out->push_back("LateUpdate"); }
};

Task<> ResumeIn(std::vector<std::string>& out) {
  co_await NextFixedUpdate();
  out.push_back(Time::InFixedTimeStep() ? "fixed" : "not-fixed");
  co_await NextLateUpdate();
  out.push_back("late");
  co_await NextPostLateUpdate();
  out.push_back("post-late");
  co_await NextFrame();
  out.push_back("frame");
  co_await WaitForEndOfFrame();
  out.push_back("end");
}

TEST_F(TaskTest, EachAwaiterResumesInItsPhase) {
  std::vector<std::string> out;
  auto* go = GameObject::Create("probe");
  go->AddComponent<PhaseProbe>()->out = &out;
  world->GetTime().fixedDeltaTime = 1.0f / 60.0f;
  auto t = ResumeIn(out);
  // The first frame gives "fixed" through "post-late". NextFrame then waits for the second frame,
  // where the task resumes after the component's Update, and the end-of-frame wait closes that
  // frame.
  Frames(2);
  EXPECT_TRUE(t.IsCompleted());
  EXPECT_EQ(out, (std::vector<std::string>{"fixed", "Update", "LateUpdate", "late", "post-late", "Update", "frame",
                                           "LateUpdate", "end"}));
}

Task<int> DelayThenValue(double seconds, DelayType type, int value) {
  co_await Delay(seconds, type);
  co_return value;
}

TEST_F(TaskTest, TimeScaleZeroFreezesScaledDelaysOnly) {
  Time::SetTimeScale(0);
  auto scaled = DelayThenValue(0.5, DelayType::Scaled, 1);
  auto unscaled = DelayThenValue(0.5, DelayType::Unscaled, 2);
  // One second of unscaled time covers the 0.5 s delay, but game time stands still at scale 0.
  Seconds(1.0);
  EXPECT_FALSE(scaled.IsCompleted());
  ASSERT_TRUE(unscaled.IsCompleted());
  EXPECT_EQ(unscaled.Result(), 2);
  Time::SetTimeScale(1);
  Seconds(0.6);
  ASSERT_TRUE(scaled.IsCompleted());
  EXPECT_EQ(scaled.Result(), 1);
}

Task<> WaitForever(CancellationToken token, bool& reachedEnd) {
  co_await Delay(1000.0, token);
  reachedEnd = true;
}

TEST_F(TaskTest, CancellationEndsTheAwaitAsCanceled) {
  CancellationTokenSource cts;
  bool reached = false;
  auto t = WaitForever(cts.Token(), reached);
  Frames(3);
  EXPECT_EQ(t.Status(), TaskStatus::Pending);
  cts.Cancel();
  // Cancel alone does not resume a parked waiter; the next Tick of its phase sees the token, so a
  // frame has to pass.
  Frames(1);
  EXPECT_EQ(t.Status(), TaskStatus::Canceled);
  EXPECT_FALSE(reached);
  EXPECT_THROW(t.Result(), OperationCanceledError);
}

TEST_F(TaskTest, LinkedTokenAndDestroyTokenCancel) {
  CancellationTokenSource parent;
  auto linked = CancellationTokenSource::CreateLinkedTokenSource({parent.Token()});
  // Reaches the linked source through a callback run inside Cancel, so no frame is needed.
  parent.Cancel();
  EXPECT_TRUE(linked.IsCancellationRequested());

  auto* go = GameObject::Create("owner");
  auto* probe = go->AddComponent<PhaseProbe>();
  std::vector<std::string> out;
  probe->out = &out;
  bool reached = false;
  auto t = WaitForever(probe->GetCancellationTokenOnDestroy(), reached);
  Object::Destroy(go);
  Frames(2);
  EXPECT_TRUE(t.IsCanceled());
}

Task<int> Fails() {
  // Suspends first, so the exception is thrown later from the frame loop and not during the call.
  co_await NextFrame();
  throw std::runtime_error("boom");
}

Task<std::string> Propagates() {
  try {
    co_await Fails();
  } catch (const std::runtime_error& e) {
    co_return std::string("caught ") + e.what();
  }
  co_return "no";
}

TEST_F(TaskTest, FailurePropagatesToTheAwaiter) {
  auto t = Propagates();
  Frames(2);
  ASSERT_TRUE(t.IsCompleted());
  EXPECT_EQ(t.Result(), "caught boom");
}

TEST_F(TaskTest, ForgottenFailureIsLogged) {
  // Forget gives up the Task's reference, so the coroutine holds the last one when it throws, and
  // its final suspension reports the failure.
  Fails().Forget();
  Frames(2);
  EXPECT_TRUE(log.Contains(LogType::Exception, "boom"));
}

Task<> FrameTask(int frames) { co_await DelayFrames(frames); }
Task<> FixedTask() { co_await NextFixedUpdate(); }
Task<> LateTask() { co_await NextLateUpdate(); }

TEST_F(TaskTest, WhenAllOverMixedPhases) {
  auto all = WhenAll(FrameTask(3), FixedTask(), LateTask(), DelayThenValue(0.1, DelayType::Unscaled, 5));
  Frames(2);
  EXPECT_FALSE(all.IsCompleted());
  Frames(6);
  EXPECT_TRUE(all.IsCompleted());
  EXPECT_EQ(all.Status(), TaskStatus::Succeeded);

  std::vector<Task<int>> values;
  // The first takes longer than the second, yet the results come in the order of the input.
  values.push_back(DelayThenValue(0.05, DelayType::Scaled, 1));
  values.push_back(DelayThenValue(0.01, DelayType::Scaled, 2));
  auto vec = WhenAll(std::move(values));
  Frames(10);
  ASSERT_TRUE(vec.IsCompleted());
  EXPECT_EQ(vec.Result(), (std::vector<int>{1, 2}));
}

Task<> SlowTask(bool& done) {
  co_await DelayFrames(5);
  done = true;
}

TEST_F(TaskTest, WhenAllRethrowsAfterEveryTaskEnds) {
  bool slowDone = false;
  auto all = WhenAll(Fails(), SlowTask(slowDone));
  // Fails has thrown by now, but SlowTask needs five frames; the seven stepped in total are enough
  // for both.
  Frames(3);
  EXPECT_FALSE(all.IsCompleted());
  Frames(4);
  ASSERT_TRUE(all.IsCompleted());
  EXPECT_TRUE(slowDone);
  EXPECT_THROW(all.Result(), std::runtime_error);
}

TEST_F(TaskTest, WhenAnyGivesTheFirstToFinish) {
  std::vector<Task<>> tasks;
  tasks.push_back(FrameTask(10));
  tasks.push_back(FrameTask(2));
  auto any = WhenAny(std::move(tasks));
  Frames(3);
  ASSERT_TRUE(any.IsCompleted());
  EXPECT_EQ(any.Result(), 1);
}

Task<int> FlagThenSource(const bool& flag, TaskCompletionSource<int>& tcs) {
  co_await WaitUntil([&] { return flag; });
  co_return co_await tcs.GetTask();
}

TEST_F(TaskTest, CompletionSourceAndWaitUntil) {
  TaskCompletionSource<int> tcs;
  bool flag = false;
  auto wait = FlagThenSource(flag, tcs);
  Frames(2);
  flag = true;
  // One frame ends WaitUntil; the coroutine then waits on the source.
  Frames(1);
  EXPECT_FALSE(wait.IsCompleted());
  tcs.TrySetResult(42);
  // No frame in between: TrySetResult resumes the waiting coroutine inside the call, and it runs
  // to its end.
  ASSERT_TRUE(wait.IsCompleted());
  EXPECT_EQ(wait.Result(), 42);
  EXPECT_FALSE(tcs.TrySetResult(1));
}

Task<int> HopToWorkerAndBack(std::thread::id& workerId, std::thread::id& backId) {
  co_await SwitchToThreadPool();
  workerId = std::this_thread::get_id();
  co_await SwitchToMainThread();
  backId = std::this_thread::get_id();
  co_return 3;
}

TEST_F(TaskTest, WorkerThreadSwitchComesBackToTheMainThread) {
  auto mainId = std::this_thread::get_id();
  std::thread::id workerId, backId;
  auto t = HopToWorkerAndBack(workerId, backId);
  ASSERT_TRUE(FramesUntilDoneOnWorkers([&] { return t.IsCompleted(); }));
  EXPECT_NE(workerId, mainId);
  EXPECT_EQ(backId, mainId);
}

Task<int> EndsOnWorker() {
  co_await SwitchToThreadPool();
  co_return 9;
}

Task<> AwaitWorkerResult(std::thread::id& resumedOn) {
  int v = co_await EndsOnWorker();
  (void)v;
  resumedOn = std::this_thread::get_id();
}

TEST_F(TaskTest, AwaiterOnMainIsNotResumedOnAWorker) {
  auto mainId = std::this_thread::get_id();
  std::thread::id resumedOn;
  // EndsOnWorker finishes on a worker, but its awaiter suspended on the main thread, so the
  // continuation is posted there. If the worker is done before the await, the awaiter just carries
  // on where it is.
  auto t = AwaitWorkerResult(resumedOn);
  ASSERT_TRUE(FramesUntilDoneOnWorkers([&] { return t.IsCompleted(); }));
  EXPECT_EQ(resumedOn, mainId);
}

// Stays on a worker until the gate opens.
Task<> HoldWorker(std::shared_future<void> gate) {
  co_await SwitchToThreadPool();
  gate.wait();
  co_await SwitchToMainThread();
}

TEST_F(TaskTest, AFrameLoopCanWaitInRealTimeForWorkOnTheWorkers) {
  std::promise<void> gate;
  auto t = HoldWorker(gate.get_future().share());
  // The call ran eagerly up to the switch, so the job already counts; the closed gate keeps it
  // from leaving the worker.
  EXPECT_EQ(BackgroundJobsInFlight(), 1);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(WaitForBackgroundJobs(std::chrono::milliseconds(20)));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
  std::thread opener([&gate] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    gate.set_value();
  });
  // The job leaves the worker at SwitchToMainThread, once the opener has set the gate after about
  // 20 ms.
  EXPECT_TRUE(WaitForBackgroundJobs(std::chrono::seconds(10)));
  EXPECT_EQ(BackgroundJobsInFlight(), 0);
  opener.join();
  EXPECT_FALSE(t.IsCompleted());  // back on the main thread at its next frame
  Frames(1);
  EXPECT_TRUE(t.IsCompleted());
  // Nothing out: no wait at all.
  EXPECT_TRUE(WaitForBackgroundJobs(std::chrono::nanoseconds(0)));
}

TEST_F(TaskTest, WorldTeardownEndsParkedTasks) {
  bool reached = false;
  auto t = WaitForever({}, reached);
  // The scheduler's Shutdown resumes the parked delay as cancelled. The Task keeps its frame
  // alive, so its status can be read after the world has gone.
  world.reset();
  EXPECT_TRUE(t.IsCanceled());
  EXPECT_FALSE(reached);
}

}  // namespace
