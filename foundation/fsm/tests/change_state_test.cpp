/*
 * Drives small machines built on TestMachine through state changes and checks them against the
 * journal that states and events write, the captured engine log, and the task that an asynchronous
 * change returns. Synchronous changes are checked right after the call, while asynchronous ones
 * either finish inside the call or are carried on frame by frame with FramesUntil. States and
 * EventRecorder append to one journal, so comparing a single vector fixes the order of hooks,
 * events and custom actions. Where only a later change matters, the machine is started first and
 * the journal cleared, so the lines of the first change do not mix in.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "foundation/fsm/tests/fsm_test_support.h"

using namespace fsm_test;
using engine::LogType;

namespace {

class ChangeStateTest : public engine::testing::WorldFixture {
 protected:
  // Log lines of the ordinary kind (the debug lines), in order.
  std::vector<std::string> DebugLines() const {
    std::vector<std::string> out;
    // Entries of other types are skipped, so an error does not show up here; tests that care about
    // errors ask the log for them directly.
    for (const auto& e : log.Entries())
      if (e.type == LogType::Log) out.push_back(e.message);
    return out;
  }
  // Machines and recorders keep references to this journal, so it sits in the fixture and outlives
  // the locals of each test. Several machines in one test write into it together.
  Journal journal;
};

TEST_F(ChangeStateTest, SynchronousChangeRaisesEventsInOrderAndRunsNoCustomActions) {
  SyncMachine m(journal);
  // Subscribed before StartFSM, so the events of the first change are recorded too.
  EventRecorder events(m, journal);
  std::vector<ChangeStateArgs> changes;
  auto sub = m.OnStateChanged.SubscribeScoped([&](const ChangeStateArgs& a) { changes.push_back(a); });

  EXPECT_EQ(m.CurrentStateName(), "null");
  m.StartFSM();
  EXPECT_TRUE(m.IsRunning());
  // The recorder also listens to the class-wide events and the states note their custom actions,
  // so the absence of "any entered" and "enter action" lines shows that neither happened.
  EXPECT_EQ(journal, (Journal{"changed none->A", "entered A", "enter A from none"}))
      << "the first change exits nothing and raises no exit event";
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_FALSE(changes[0].fromState.has_value());
  // This is the name of the state's class, not its key: each state here is a RecordingState, so
  // the name would read the same in B.
  EXPECT_EQ(m.CurrentStateName(), "RecordingState");

  journal.clear();
  m.ChangeState(TestState::B);
  // The order is not symmetric: the exit hook runs before the exited event, but the changed and
  // entered events come before the enter hook.
  EXPECT_EQ(journal, (Journal{"exit A to B", "exited A", "changed A->B", "entered B", "enter B from A"}));
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[1].fromState, TestState::A);
  EXPECT_EQ(changes[1].toState, TestState::B);
  EXPECT_EQ(m.CurrentState(), &m.S(TestState::B));
  EXPECT_EQ(log.Count(LogType::Log), 0) << "debug lines only with the debug flag";
}

TEST_F(ChangeStateTest, AsyncChangeAwaitsTheExitActionBeforeTheSwitchAndTheEnterActionAfter) {
  SelfTickingMachine m(journal);
  // With no ticking, no "tick" lines can get between the expected ones while frames pass.
  m.updateType = UpdateType::None;
  m.StartFSM();
  EventRecorder events(m, journal);
  m.S(TestState::A).exitAction = [] { return WaitFrames(3); };
  m.S(TestState::B).enterAction = [] { return WaitFrames(2); };
  journal.clear();

  engine::Task<> change = m.ChangeStateAsync(TestState::B);
  // The call runs up to its first suspension: A has noted its exit action and now waits in
  // WaitFrames(3).
  EXPECT_EQ(journal, Journal{"exit action A"});
  EXPECT_EQ(m.CurrentState(), &m.S(TestState::A)) << "nothing switches before the exit action ends";
  ASSERT_TRUE(FramesUntil([&] { return m.CurrentState() == &m.S(TestState::B); }, 10));
  // Compared as soon as B is current. B's enter action has begun but waits two frames, so its
  // "done" line is still to come. Unlike ChangeState, this path adds the "any" lines, each right
  // after the machine's own event.
  EXPECT_EQ(journal, (Journal{"exit action A", "exit action A done", "exit A to B", "exited A", "any exited A",
                              "changed A->B", "entered B", "any entered B", "enter B from A", "enter action B"}));
  EXPECT_FALSE(change.IsCompleted()) << "the change ends with the enter action";
  ASSERT_TRUE(FramesUntil([&] { return change.IsCompleted(); }, 10));
  EXPECT_EQ(journal.back(), "enter action B done");
  EXPECT_EQ(change.Status(), engine::TaskStatus::Succeeded);
}

// A refused change leaves everything untouched; only the debug flag makes it visible.
TEST_F(ChangeStateTest, RefusedChangesAreSilentUnlessDebugIsOn) {
  struct Case {
    const char* what;
    TestState target;
    bool debug;
    bool async;
    std::vector<std::string> lines;
  };
  // A is in its own list, so the first two rows are refused because A is current; D has a state
  // object but is not in A's list. The two paths word a refusal differently: ChangeState prints
  // the short name (D), ChangeStateAsync the long form made of type, name and value
  // (TestState_D_3).
  const Case cases[] = {
      {"current state named by its own list",
       TestState::A,
       true,
       false,
       {"Current state is already TestState_A_0", "Could not change state to A"}},
      {"current state named by its own list",
       TestState::A,
       true,
       true,
       {"Current state is already TestState_A_0", "Could not change state to TestState_A_0"}},
      {"target not in the list", TestState::D, true, false, {"Could not change state to D"}},
      {"target not in the list", TestState::D, true, true, {"Could not change state to TestState_D_3"}},
      {"current state, debug off", TestState::A, false, false, {}},
      {"target not in the list, debug off", TestState::D, false, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what) + (c.async ? " (async)" : " (sync)"));
    SyncMachine m(journal);
    m.StartFSM();
    m.isDebugEnabled = c.debug;
    EventRecorder events(m, journal);
    journal.clear();
    log.Clear();
    if (c.async) {
      engine::Task<> change = m.ChangeStateAsync(c.target);
      // A refused change counts as succeeded and is complete on return, so the task alone does not
      // tell a caller that nothing changed.
      EXPECT_EQ(change.Status(), engine::TaskStatus::Succeeded);
    } else {
      m.ChangeState(c.target);
    }
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // journal.
    EXPECT_TRUE(journal.empty()) << journal.front();
    EXPECT_EQ(m.CurrentState(), &m.S(TestState::A));
    EXPECT_EQ(DebugLines(), c.lines);
  }
}

TEST_F(ChangeStateTest, DebugLinesOfCompletedChanges) {
  SyncMachine m(journal);
  m.isDebugEnabled = true;
  m.StartFSM();
  m.ChangeState(TestState::B);
  engine::Task<> change = m.ChangeStateAsync(TestState::C);
  // The first line has two spaces after "Exit" because no state was left. ChangeState gives the
  // left state in long form and the entered one in short form, while ChangeStateAsync uses the
  // long form for both. The third line is there without a frame passing, as neither B nor C has a
  // custom action to wait for.
  EXPECT_EQ(DebugLines(), (std::vector<std::string>{"Exit  - Enter A", "Exit TestState_A_0 - Enter B",
                                                    "Exit TestState_B_1 - Enter TestState_C_2"}));
}

TEST_F(ChangeStateTest, MissingTransitionListOrMissingStateIsAKeyFailure) {
  SyncMachine m(journal);
  // Two separate lookups are made to fail: E is a permitted target without a state object, and D
  // is a state without a list.
  m.setup = [](SyncMachine& s) {
    s.Add(TestState::A);
    s.Add(TestState::D);
    s.AddTransition(TestState::A, {TestState::D, TestState::E});
  };
  m.StartFSM();
  journal.clear();

  // E is allowed but has no state object: the machine is left as it was.
  EXPECT_THROW(m.ChangeState(TestState::E), engine::KeyNotFoundError);
  // The asynchronous call does not throw at its caller; the task keeps the failure and Result()
  // throws it.
  engine::Task<> toE = m.ChangeStateAsync(TestState::E);
  EXPECT_TRUE(toE.IsFaulted());
  EXPECT_THROW(toE.Result(), engine::KeyNotFoundError);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(m.CurrentState(), &m.S(TestState::A));

  // D has no transition list at all.
  m.ChangeState(TestState::D);
  // A missing list throws, whereas a target absent from an existing list is merely refused.
  EXPECT_THROW(m.ChangeState(TestState::A), engine::KeyNotFoundError);
  engine::Task<> fromD = m.ChangeStateAsync(TestState::A);
  EXPECT_THROW(fromD.Result(), engine::KeyNotFoundError);
  EXPECT_EQ(m.CurrentState(), &m.S(TestState::D));
}

TEST_F(ChangeStateTest, SynchronousChangeLogsExitAndListenerFailuresButPassesEnterFailuresOn) {
  SyncMachine m(journal);
  m.StartFSM();
  m.S(TestState::A).onExit = [] { throw std::runtime_error("exit broke"); };
  // This failure must not end the round of listeners: the count of 1 below shows that the next
  // subscriber was still called.
  auto broken = m.OnStateEntered.SubscribeScoped([](const TestState&) { throw std::runtime_error("listener broke"); });
  int laterListener = 0;
  auto later = m.OnStateEntered.SubscribeScoped([&](const TestState&) { ++laterListener; });

  m.ChangeState(TestState::B);
  EXPECT_EQ(m.CurrentState(), &m.S(TestState::B));
  EXPECT_EQ(m.S(TestState::B).enters, 1);
  EXPECT_EQ(laterListener, 1);
  EXPECT_TRUE(log.Contains(LogType::Error, "Exception occured in exit state. \nexit broke"));
  EXPECT_TRUE(log.Contains(LogType::Error, "Exception occured in action "));
  EXPECT_TRUE(log.Contains(LogType::Error, "listener broke"));

  // The enter hook runs after the switch, so the exception reaches the caller with C already
  // current, and nothing is rolled back.
  m.S(TestState::C).onEnter = [] { throw std::runtime_error("enter broke"); };
  EXPECT_THROW(m.ChangeState(TestState::C), std::runtime_error);
  EXPECT_EQ(m.CurrentState(), &m.S(TestState::C));
}

TEST_F(ChangeStateTest, AsyncChangeFailsItsTaskWhereTheSynchronousOneWouldCarryOn) {
  struct Case {
    const char* what;
    std::function<void(SyncMachine&, std::vector<engine::Subscription>&)> arrange;
    // The state that is current once the task has failed: A if the failure came before the switch,
    // B if it came after.
    const TestState* currentAfter;
  };
  const Case cases[] = {
      {"exit hook", [](SyncMachine& m, auto&) { m.S(TestState::A).onExit = [] { throw std::runtime_error("x"); }; },
       &TestState::A},
      {"exit listener",
       [](SyncMachine& m, auto& subs) {
         // Kept in subs because a scoped subscription lasts only as long as its object, and the
         // change starts after this lambda has returned.
         subs.push_back(m.OnStateExited.SubscribeScoped([](const TestState&) { throw std::runtime_error("x"); }));
       },
       &TestState::A},
      {"change listener",
       [](SyncMachine& m, auto& subs) {
         subs.push_back(
             m.OnStateChanged.SubscribeScoped([](const ChangeStateArgs&) { throw std::runtime_error("x"); }));
       },
       &TestState::B},
      {"enter hook", [](SyncMachine& m, auto&) { m.S(TestState::B).onEnter = [] { throw std::runtime_error("x"); }; },
       &TestState::B},
      {"exit action",
       [](SyncMachine& m, auto&) {
         // The return type is spelled out because a lambda that only throws deduces void, which
         // does not fit exitAction. It is no coroutine, so the exception leaves the call itself,
         // before there is a task to await.
         m.S(TestState::A).exitAction = []() -> engine::Task<> { throw std::runtime_error("x"); };
       },
       &TestState::A},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SyncMachine m(journal);
    m.StartFSM();
    // Declared after the machine and therefore destroyed before it, so the row's listeners are
    // gone before the events they listen to.
    std::vector<engine::Subscription> subs;
    c.arrange(m, subs);
    engine::Task<> change = m.ChangeStateAsync(TestState::B);
    EXPECT_TRUE(change.IsFaulted());
    EXPECT_THROW(change.Result(), std::runtime_error);
    EXPECT_EQ(m.CurrentState(), &m.S(*c.currentAfter));
    EXPECT_EQ(log.Count(LogType::Error), 0) << "the failure is the task's, not a log line";
  }
}

TEST_F(ChangeStateTest, AsyncChangeWithoutACurrentStateFailsItsTask) {
  SyncMachine never(journal);
  engine::Task<> before = never.ChangeStateAsync(TestState::B);
  EXPECT_TRUE(before.IsFaulted());
  EXPECT_THROW(before.Result(), engine::NullReferenceError);

  SyncMachine stopped(journal);
  stopped.StartFSM();
  // Stopping drops the current state, which brings the machine back to the position of one that
  // was never started.
  stopped.StopFSM();
  EXPECT_EQ(stopped.CurrentState(), nullptr);
  engine::Task<> after = stopped.ChangeStateAsync(TestState::B);
  EXPECT_THROW(after.Result(), engine::NullReferenceError);
}

// Pointer and target are parameters, so the coroutine frame holds its own copies across the wait;
// the machine itself must still outlive it.
engine::Task<> ChangeAfterAFrame(BaseFSM<TestState>* machine, TestState next) {
  co_await engine::NextFrame();
  co_await machine->ChangeStateAsync(next);
}

TEST_F(ChangeStateTest, EnterActionThatChangesAgainEndsInTheInnerTarget) {
  struct Case {
    const char* what;
    std::function<void(SyncMachine&)> arrange;
  };
  // In the first row the outer change awaits the inner one as part of B's enter action. In the
  // second the inner task is forgotten, and C is already current when B's enter hook returns, yet
  // the outer change must still not end before C's action does.
  const Case cases[] = {
      {"from the asynchronous enter action",
       [](SyncMachine& m) { m.S(TestState::B).enterAction = [&m] { return ChangeAfterAFrame(&m, TestState::C); }; }},
      {"from the synchronous enter hook",
       [](SyncMachine& m) { m.S(TestState::B).onEnter = [&m] { m.ChangeStateAsync(TestState::C).Forget(); }; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SyncMachine m(journal);
    m.StartFSM();
    c.arrange(m);
    // A "done" line is written only for a state that has an action, and the two frames expose an
    // outer change that ends too early.
    m.S(TestState::C).enterAction = [] { return WaitFrames(2); };
    journal.clear();
    engine::Task<> outer = m.ChangeStateAsync(TestState::B);
    ASSERT_TRUE(FramesUntil([&] { return outer.IsCompleted(); }, 20));
    EXPECT_EQ(outer.Status(), engine::TaskStatus::Succeeded);
    EXPECT_EQ(m.CurrentState(), &m.S(TestState::C));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "enter action C done"), journal.end())
        << "the outer change waits for the inner target's action";
  }
}

TEST_F(ChangeStateTest, ClassWideEventsAreSharedPerKeyTypeAndRaisedOnlyByAsyncChanges) {
  SyncMachine first(journal);
  SyncMachine second(journal);
  std::vector<std::string> anyEntered;
  // The event is static and outlives both machines, so the scoped subscription has to take this
  // listener off before anyEntered is destroyed.
  auto sub = BaseFSM<TestState>::OnAnyStateEntered.SubscribeScoped(
      [&](const TestState& s) { anyEntered.push_back(s.EnumName()); });

  // Another key type means another instantiation of BaseFSM with static events of its own, even
  // though both keys derive from StateEnum.
  class OtherState : public StateEnum {
   public:
    OtherState() = default;
    OtherState(const EnhancedEnum& o) : StateEnum(o) {}  // NOLINT
  };
  int otherKeyType = 0;
  auto otherSub = BaseFSM<OtherState>::OnAnyStateEntered.SubscribeScoped([&](const OtherState&) { ++otherKeyType; });

  first.StartFSM();
  second.StartFSM();
  second.ChangeState(TestState::B);
  EXPECT_TRUE(anyEntered.empty()) << "StartFSM and ChangeState do not raise the class-wide events";

  engine::Task<> a = first.ChangeStateAsync(TestState::C);
  engine::Task<> b = second.ChangeStateAsync(TestState::A);
  // One subscription hears both machines. With no custom actions set, each change finishes inside
  // its call, so the names appear in call order.
  EXPECT_EQ(anyEntered, (std::vector<std::string>{"C", "A"}));
  EXPECT_EQ(otherKeyType, 0);
}

TEST_F(ChangeStateTest, SetUpMistakesAreProgrammingErrors) {
  SyncMachine twice(journal);
  // The setup runs inside StartFSM, so its mistakes surface there and not when the function is
  // assigned.
  twice.setup = [](SyncMachine& s) {
    s.Add(TestState::A);
    s.Add(TestState::A);
  };
  EXPECT_THROW(twice.StartFSM(), engine::ArgumentError);

  SyncMachine doubleList(journal);
  doubleList.setup = [](SyncMachine& s) {
    s.Add(TestState::A);
    // An empty list still counts as A's list, so the second call clashes on the key, whatever the
    // lists contain.
    s.AddTransition(TestState::A, {});
    s.AddTransition(TestState::A, {});
  };
  EXPECT_THROW(doubleList.StartFSM(), engine::ArgumentError);

  SyncMachine empty(journal);
  empty.setup = [](SyncMachine&) {};
  EXPECT_EQ(empty.DefaultState(), std::nullopt);
  EXPECT_THROW(empty.StartFSM(), engine::InvalidOperationError);
  EXPECT_FALSE(empty.IsRunning());
}

}  // namespace
