/*
 * Exercises the dispatcher that carries work from other threads to the main thread. Tests post
 * closures through Enqueue, then step the world with Frames, whose update drains the queue. Three
 * paths decide the expected order: plain work from the main thread runs inside Enqueue, a routine
 * posted there is queued, and work from another thread waits for an update. InitForRuntime comes
 * first, since before it even the main thread is not recognised and its work stays queued.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/tasks/tasks.h"
#include "engine/testing/world_fixture.h"
#include "foundation/utilities/main_thread_dispatcher.h"

using namespace engine;
using foundation::utilities::MainThreadDispatcher;

namespace {

class DispatcherTest : public engine::testing::WorldFixture {
 protected:
  static bool AskFromWorker() {
    // Starts as true so that the false the tests expect can only come from the worker's own
    // answer.
    bool answer = true;
    std::thread t([&answer] { answer = MainThreadDispatcher::AmIOnTheMainThreadNow(); });
    t.join();
    return answer;
  }
  static void PostFromWorker(std::function<void()> action) {
    // Joining keeps the captured reference valid and means Enqueue has returned, so successive
    // calls post in call order.
    std::thread t([&action] { MainThreadDispatcher::Enqueue(action); });
    t.join();
  }
};

// Counts before it suspends, so the first step lands in the same frame that starts the routine.
Task<> StepOverFrames(int* steps, int count) {
  for (int i = 0; i < count; ++i) {
    ++*steps;
    co_await NextFrame();
  }
}

TEST_F(DispatcherTest, WorkPostedBeforeStartWaitsForTheFirstUpdate) {
  EXPECT_FALSE(MainThreadDispatcher::AmIOnTheMainThreadNow());
  EXPECT_FALSE(AskFromWorker());
  int ran = 0;
  MainThreadDispatcher::Enqueue([&ran] { ++ran; });  // main thread, but no dispatcher yet
  EXPECT_EQ(ran, 0);

  MainThreadDispatcher::InitForRuntime();
  // The repeated call must be harmless: the search below still finds a single dispatcher.
  MainThreadDispatcher::InitForRuntime();
  EXPECT_EQ(world->FindObjectsOfType<MainThreadDispatcher>().size(), 1u);
  MainThreadDispatcher* dispatcher = MainThreadDispatcher::RuntimeInstance();
  ASSERT_NE(dispatcher, nullptr);
  EXPECT_EQ(dispatcher->GetGameObject()->Name(), "MainThreadDispatcher");
  EXPECT_EQ(dispatcher->GetGameObject()->GetScene(), world->Scenes().PersistentScene());
  EXPECT_TRUE(MainThreadDispatcher::AmIOnTheMainThreadNow());
  EXPECT_FALSE(AskFromWorker());

  Frames(1);
  EXPECT_EQ(ran, 1);
  // From the main thread after start-up: before Enqueue returns.
  MainThreadDispatcher::Enqueue([&ran] { ++ran; });
  EXPECT_EQ(ran, 2);
}

TEST_F(DispatcherTest, WorkFromOtherThreadsRunsInTheNextUpdateInPostingOrder) {
  MainThreadDispatcher::InitForRuntime();
  std::vector<int> order;
  std::vector<bool> onMain;
  // Captures n by value, because the returned closure outlives this call; the two vectors belong
  // to the test and outlive the frame that fills them.
  auto record = [&](int n) {
    return [&order, &onMain, n] {
      order.push_back(n);
      onMain.push_back(MainThreadDispatcher::AmIOnTheMainThreadNow());
    };
  };
  std::thread t([&] {
    for (int i = 0; i < 3; ++i) MainThreadDispatcher::Enqueue(record(i));
  });
  t.join();
  PostFromWorker(record(3));
  EXPECT_TRUE(order.empty());
  Frames(1);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(onMain, (std::vector<bool>(4, true)));
}

TEST_F(DispatcherTest, RoutinesStartInThePassAndRunOverFrames) {
  MainThreadDispatcher::InitForRuntime();
  int steps = 0;
  MainThreadDispatcher::Enqueue([&steps] { return StepOverFrames(&steps, 3); });  // posted even on the main thread
  EXPECT_EQ(steps, 0);
  Frames(1);
  EXPECT_EQ(steps, 1);
  // Two of these frames bring steps from 1 to 3; the last one shows that the finished routine adds
  // nothing more.
  Frames(3);
  EXPECT_EQ(steps, 3);
}

TEST_F(DispatcherTest, MainThreadPostsDuringAPassJoinThatPass) {
  MainThreadDispatcher::InitForRuntime();
  std::vector<std::string> calls;
  int steps = 0;
  PostFromWorker([&] {
    calls.push_back("first");
    MainThreadDispatcher::Enqueue([&] {
      calls.push_back("routine");
      return StepOverFrames(&steps, 1);
    });
    MainThreadDispatcher::Enqueue([&] { calls.push_back("inline"); });
  });
  PostFromWorker([&] { calls.push_back("second"); });
  Frames(1);
  // "inline" precedes "second" because the nested plain post runs at once, inside "first". The
  // nested routine goes behind "second" in the queue, yet still starts within this single frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "inline", "second", "routine"}));
  EXPECT_EQ(steps, 1);
}

TEST_F(DispatcherTest, WorkThatWaitsForAPostingThreadDoesNotDeadlock) {
  MainThreadDispatcher::InitForRuntime();
  bool posted = false;
  bool ranLater = false;
  PostFromWorker([&] {
    // Held under the queue's lock this would never return: the helper waits for that lock.
    std::thread helper([&] { MainThreadDispatcher::Enqueue([&] { ranLater = true; }); });
    helper.join();
    posted = true;
  });
  Frames(1);
  EXPECT_TRUE(posted);
  // The helper is not the main thread, so its post is left for the next frame although it arrived
  // while this pass was running.
  EXPECT_FALSE(ranLater);
  Frames(1);
  EXPECT_TRUE(ranLater);
}

TEST_F(DispatcherTest, AFailingItemIsLoggedAndTheRestOfThePassRuns) {
  MainThreadDispatcher::InitForRuntime();
  int ran = 0;
  PostFromWorker([] { throw std::runtime_error("posted work failed"); });
  PostFromWorker([&ran] { ++ran; });
  Frames(1);
  // The exception is caught per item and logged: the item queued behind it still runs, and later
  // frames keep draining.
  EXPECT_TRUE(log.Contains(LogType::Exception, "posted work failed"));
  EXPECT_EQ(ran, 1);
  PostFromWorker([&ran] { ++ran; });
  Frames(1);
  EXPECT_EQ(ran, 2);
}

TEST_F(DispatcherTest, StressManyThreadsPostWhileTheLoopDrains) {
  MainThreadDispatcher::InitForRuntime();
  constexpr int kThreads = 8;
  constexpr int kPerThread = 2000;
  // Written by the posted work only, so on the main thread only.
  std::vector<int> next(kThreads, 0);
  int outOfOrder = 0;
  int offMain = 0;
  int total = 0;
  std::atomic<int> finished{0};
  // Holds the workers back until all have been created, so that they post at the same time.
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      for (int i = 0; i < kPerThread; ++i) {
        MainThreadDispatcher::Enqueue([&, t, i] {
          // next[t] is the index due from thread t, so a lost, repeated or reordered item shows up
          // as a mismatch. Order is checked within each thread only; how the threads interleave is
          // left open.
          if (next[t] != i) ++outOfOrder;
          next[t] = i + 1;
          if (!MainThreadDispatcher::AmIOnTheMainThreadNow()) ++offMain;
          ++total;
          // Some work posts more from the main thread while the pass runs.
          if (i % 500 == 0) MainThreadDispatcher::Enqueue([&total] { ++total; });
        });
        if (i % 256 == 0) std::this_thread::yield();
      }
      finished.fetch_add(1);
    });
  }
  go.store(true);
  // 8 * 2000 = 16000 posted items, plus 8 * 4 = 32 nested ones (i = 0, 500, 1000 and 1500), gives
  // 16032.
  const int expected = kThreads * kPerThread + kThreads * (kPerThread / 500);
  int frames = 0;
  // The frame limit makes lost work end in a failed count below instead of an endless loop.
  while ((finished.load() < kThreads || total < expected) && frames < 100000) {
    Frames(1);
    ++frames;
  }
  for (auto& th : threads) th.join();
  Frames(1);
  EXPECT_EQ(total, expected);
  EXPECT_EQ(outOfOrder, 0);
  EXPECT_EQ(offMain, 0);
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kPerThread);
}

TEST_F(DispatcherTest, AWorldEndingTakesTheDispatcherWithIt) {
  MainThreadDispatcher::InitForRuntime();
  EXPECT_TRUE(MainThreadDispatcher::AmIOnTheMainThreadNow());
  world.reset();
  EXPECT_EQ(MainThreadDispatcher::RuntimeInstance(), nullptr);
  EXPECT_FALSE(MainThreadDispatcher::AmIOnTheMainThreadNow());
}

}  // namespace
