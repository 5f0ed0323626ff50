/*
 * Checks in which frame phase machines tick, how they stop and restart, and what becomes of
 * suspended work when a machine is destroyed. A component and a loop hook write the frame's phases
 * into the same journal as the states, so the place of a tick line tells when it ran. The
 * scheduler's parked count shows whether a self-ticking machine's loop is still waiting. The
 * component classes further down let a game object own both the machine and its state.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "foundation/fsm/base_component_state.h"
#include "foundation/fsm/component_fsm.h"
#include "foundation/fsm/tests/fsm_test_support.h"

using namespace fsm_test;
using engine::LogType;

namespace {

// Writes the frame's own phases into the journal.
struct PhaseRecorder : engine::Component {
  // Has to be set before the first frame runs, since both phases write through it.
  Journal* journal = nullptr;
  void Update() override { journal->push_back("update"); }
  void LateUpdate() override { journal->push_back("late"); }
};

class LifecycleTest : public engine::testing::WorldFixture {
 protected:
  LifecycleTest() {
    world->GetTime().fixedDeltaTime = kStep;
    auto* go = engine::GameObject::Create("Phases");
    go->AddComponent<PhaseRecorder>()->journal = &journal;
    world->AddHook(engine::LoopHook::PrePhysics, [this] { journal.push_back("fixed"); });
    Frames(1, kStep);  // the recorder has started
    journal.clear();
  }
  // Only the lines of the frame's phases and the ticks.
  Journal Phases() const {
    Journal out;
    // rfind with position 0 is a starts-with test: "tick A" is kept, while "enter A from none" is
    // dropped.
    for (const auto& line : journal)
      if (line == "update" || line == "late" || line == "fixed" || line.rfind("tick", 0) == 0) out.push_back(line);
    return out;
  }
  static constexpr float kStep = 0.02f;  // one physics step per frame
  Journal journal;
};

TEST_F(LifecycleTest, SelfDrivenLoopTicksInThePhaseOfItsUpdateType) {
  struct Case {
    UpdateType type;
    Journal perFrame;
  };
  const Case cases[] = {
      {UpdateType::Update, {"fixed", "update", "tick A", "late"}},
      {UpdateType::PhysicsUpdate, {"fixed", "tick A", "update", "late"}},
      {UpdateType::LateFrameUpdate, {"fixed", "update", "late", "tick A"}},
      {UpdateType::ManualUpdate, {"fixed", "update", "late"}},
      {UpdateType::None, {"fixed", "update", "late"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    journal.clear();
    {
      // The inner scope destroys the machine while its loop may still be parked, which the extra
      // frame after it relies on.
      SelfTickingMachine m(journal);
      m.updateType = c.type;
      m.StartFSM();
      EXPECT_EQ(m.S(TestState::A).ticks, 0) << "never ticked during StartFSM";
      if (!foundation::fsm::IsTickedUpdateType(c.type)) {
        EXPECT_EQ(world->GetScheduler().ParkedCount(), 0u) << "the loop ends at once";
        m.Tick();
        EXPECT_EQ(m.S(TestState::A).ticks, 0) << "not even a direct Tick ticks the state";
      }
      // Drops what the start wrote, so the comparison covers exactly the two frames that follow.
      journal.clear();
      Frames(2, kStep);
      Journal expected = c.perFrame;
      // Both frames must read alike. For UpdateType::Update that gives fixed, update, tick A,
      // late, and the same four again.
      expected.insert(expected.end(), c.perFrame.begin(), c.perFrame.end());
      EXPECT_EQ(Phases(), expected);
    }
    Frames(1, kStep);  // the destroyed machine's loop wakes and ends without touching it
    EXPECT_EQ(world->GetScheduler().ParkedCount(), 0u);
  }
}

TEST_F(LifecycleTest, SynchronousMachineTicksOnlyWhenItsOwnerCallsTick) {
  SyncMachine m(journal);
  // Ticking before the start must do nothing. The count cannot be asked for yet, because the
  // states are only added by StartFSM.
  m.Tick();
  m.StartFSM();
  Frames(3, kStep);
  EXPECT_EQ(m.S(TestState::A).ticks, 0);
  m.Tick();
  EXPECT_EQ(m.S(TestState::A).ticks, 1);
  m.StopFSM();
  m.Tick();
  EXPECT_EQ(m.S(TestState::A).ticks, 1) << "a stopped machine ticks nothing";
}

TEST_F(LifecycleTest, LoopEndsAtItsNextWakeUpOnceTheUpdateTypeStopsTicking) {
  SelfTickingMachine m(journal);
  m.StartFSM();
  Frames(2, kStep);
  EXPECT_EQ(m.S(TestState::A).ticks, 2);
  m.updateType = UpdateType::ManualUpdate;
  // In this frame the loop wakes, finds a type that is not ticked and ends. Nothing stays parked,
  // so setting the type back below leaves nothing to drive the ticks.
  Frames(1, kStep);
  EXPECT_EQ(world->GetScheduler().ParkedCount(), 0u);
  m.updateType = UpdateType::Update;
  Frames(2, kStep);
  EXPECT_EQ(m.S(TestState::A).ticks, 2) << "the ended loop does not come back by itself";
}

TEST_F(LifecycleTest, StopDropsTheStateAndStartReentersTheDefaultWithoutInitialisingAgain) {
  SelfTickingMachine m(journal);
  m.StartFSM();
  m.ChangeState(TestState::B);
  Frames(2, kStep);
  EXPECT_EQ(m.S(TestState::B).ticks, 2);

  journal.clear();
  m.StopFSM();
  EXPECT_FALSE(m.IsRunning());
  EXPECT_EQ(m.CurrentState(), nullptr);
  EXPECT_EQ(m.CurrentStateName(), "null");
  EXPECT_TRUE(journal.empty()) << "stopping exits nothing";
  Frames(2, kStep);
  EXPECT_EQ(m.S(TestState::B).ticks, 2);

  // Restarted within one frame of a stop: the machine still ticks once per frame.
  m.StopFSM();
  m.StartFSM();
  m.StopFSM();
  m.StartFSM();
  EXPECT_EQ(m.initializations, 1);
  EXPECT_EQ(m.S(TestState::A).inits, 1);
  // One enter from the first start and one from each of the two restarts.
  EXPECT_EQ(m.S(TestState::A).enters, 3);
  EXPECT_EQ(m.CurrentState(), &m.S(TestState::A));
  Frames(3, kStep);
  // A loop left over from an earlier start would tick alongside the new one and push this above
  // one per frame.
  EXPECT_EQ(m.S(TestState::A).ticks, 3);
  m.StartFSM();  // already running: nothing changes, and still one tick per frame
  Frames(2, kStep);
  EXPECT_EQ(m.S(TestState::A).ticks, 5);
  EXPECT_EQ(m.S(TestState::A).enters, 3);
}

TEST_F(LifecycleTest, TeardownStopsOnceAndDestroyingAMachineMidChangeIsSafe) {
  auto m = std::make_unique<SelfTickingMachine>(journal);
  m->StartFSM();
  m->OnDestroyed();
  m->OnDestroyed();
  // The second OnDestroyed must not stop the machine again.
  EXPECT_EQ(m->stops, 1);
  EXPECT_FALSE(m->IsRunning());

  auto pending = std::make_unique<SelfTickingMachine>(journal);
  pending->StartFSM();
  // The wait holds the change between A's exit action and the switch, so the machine is destroyed
  // halfway through it.
  pending->S(TestState::A).exitAction = [] { return WaitFrames(2); };
  engine::Task<> change = pending->ChangeStateAsync(TestState::B);
  pending.reset();  // the loop and the change are both suspended
  // Four frames outlast the two-frame wait, so the change has had its chance to resume without its
  // machine.
  Frames(4, kStep);
  // Losing the machine cancels the change and does not fault it, which is why the log must stay
  // free of errors.
  EXPECT_TRUE(change.IsCanceled());
  EXPECT_EQ(world->GetScheduler().ParkedCount(), 0u);
  EXPECT_EQ(log.Count(LogType::Error) + log.Count(LogType::Exception), 0);
}

// The owner of a machine may end it from inside the machine's own work: a tick or an enter hook
// that unloads the scene holding it. Nothing of the machine is touched afterwards.
TEST_F(LifecycleTest, MachineDestroyedByItsOwnTickOrEnterHookIsLeftAlone) {
  auto ticking = std::make_unique<SelfTickingMachine>(journal);
  ticking->StartFSM();
  // The reset destroys the machine, its state and this very lambda while it runs, so nothing may
  // follow it here. The captured unique_ptr is a local of the test and stays valid.
  ticking->S(TestState::A).onTick = [&ticking] { ticking.reset(); };
  Frames(3, kStep);
  EXPECT_EQ(ticking, nullptr);
  EXPECT_EQ(world->GetScheduler().ParkedCount(), 0u) << "the loop ended with its machine";

  auto entering = std::make_unique<SelfTickingMachine>(journal);
  // Without ticking, the change is the only work the machine has under way when it disappears.
  entering->updateType = UpdateType::None;
  entering->StartFSM();
  entering->S(TestState::B).onEnter = [&entering] { entering.reset(); };
  // A has no exit action, so the change reaches B's enter hook within this call and the machine is
  // gone when it returns.
  engine::Task<> change = entering->ChangeStateAsync(TestState::B);
  EXPECT_EQ(entering, nullptr);
  EXPECT_TRUE(change.IsCanceled());
  EXPECT_EQ(log.Count(LogType::Error) + log.Count(LogType::Exception), 0);
}

TEST_F(LifecycleTest, ElapsedTimeCountsScaledTimeWhileTheStateIsActive) {
  SyncMachine m(journal);
  // Moves the clock away from zero first, so a start time that was never set could not pass for
  // the right one.
  Frames(10, kStep);
  m.StartFSM();
  RecordingState& a = m.S(TestState::A);
  EXPECT_FLOAT_EQ(a.StateStartTime(), engine::Time::GetTime());
  EXPECT_TRUE(a.IsActive());
  Frames(50, kStep);
  // 50 frames of 0.02 s make 1.0 s.
  EXPECT_NEAR(a.ElapsedTime(), 1.0f, 1e-4f);
  world->GetTime().timeScale = 0.5f;
  Frames(50, kStep);
  // At half speed another 50 frames add only 0.5 s, which gives 1.5 s.
  EXPECT_NEAR(a.ElapsedTime(), 1.5f, 1e-4f);
  m.ChangeState(TestState::B);
  EXPECT_FALSE(a.IsActive());
  EXPECT_EQ(a.ElapsedTime(), 0.0f);
  // B was entered at the present game time and no frame has passed since, so the difference is
  // exactly zero.
  EXPECT_EQ(m.S(TestState::B).ElapsedTime(), 0.0f);
  EXPECT_EQ(a.FSM(), &m);
}

// The component-owned machine and component states. The component gets its fields before
// OnCreated makes the machine.
class IdleComponentState : public foundation::fsm::BaseComponentState<TestState> {
 public:
  [[nodiscard]] TestState GetStateID() const override { return TestState::A; }
  void OnTick() override { ++ticks; }
  int ticks = 0;
  int resets = 0;

 protected:
  void OnEnterState(const std::optional<TestState>&) override {}
  void OnExitState(const TestState&) override {}
  void OnResetState() override { ++resets; }
};

class PhysicsMachine : public BaseFSM<TestState> {
 public:
  PhysicsMachine(IdleComponentState& state, int& stops) : _state(state), _stops(stops) {}
  [[nodiscard]] UpdateType GetUpdateType() const override { return UpdateType::PhysicsUpdate; }
  void StopFSM() override {
    ++_stops;
    BaseFSM<TestState>::StopFSM();
  }

 protected:
  void OnInitializeFSM() override {
    // Passed by reference, unlike the states of TestMachine: this one is a component of the game
    // object and was not made for the machine.
    AddState(TestState::A, _state);
    // The list is empty but present, so A has no way out and the machine stays there.
    AddTransition(TestState::A, {});
  }

 private:
  IdleComponentState& _state;
  // Refers to a counter in the test, which can still be read after the machine has been destroyed.
  int& _stops;
};

class PhysicsMachineComponent : public foundation::fsm::ComponentFSM<TestState> {
 public:
  IdleComponentState* state = nullptr;
  int* stops = nullptr;
  BaseFSM<TestState>* Machine() const { return _fsm.get(); }

 protected:
  // Dereferences both fields, so they must be set before OnCreated calls this.
  std::unique_ptr<BaseFSM<TestState>> CreateFSM() override { return std::make_unique<PhysicsMachine>(*state, *stops); }
  void Start() override { _fsm->StartFSM(); }
};

class ReadyMachineComponent : public PhysicsMachineComponent {
 public:
  // AddComponent runs OnCreated before it returns, which leaves the caller no moment to set the
  // fields. The test puts the values here first, and OnCreated picks them up.
  static inline IdleComponentState* pendingState = nullptr;
  static inline int* pendingStops = nullptr;

 protected:
  void OnCreated() override {
    state = pendingState;
    stops = pendingStops;
    // Must come after the two assignments, because the base version makes the machine from them.
    PhysicsMachineComponent::OnCreated();
  }
};

TEST_F(LifecycleTest, ComponentMachineMadeWhenCreatedTicksPerPhysicsStep) {
  // Replaces the fixture's step: a frame of 0.02 s now holds two steps of 0.01 s.
  world->GetTime().fixedDeltaTime = 0.01f;  // two physics steps per frame
  int stops = 0;
  auto* go = engine::GameObject::Create("Machine");
  auto* state = go->AddComponent<IdleComponentState>();
  ReadyMachineComponent::pendingState = state;
  ReadyMachineComponent::pendingStops = &stops;
  auto* owner = go->AddComponent<ReadyMachineComponent>();
  ASSERT_NE(owner->Machine(), nullptr);
  EXPECT_FALSE(owner->Machine()->IsRunning()) << "the component makes the machine but does not start it";

  // The component's Start runs in this frame and starts the machine.
  Frames(1, kStep);
  ASSERT_TRUE(owner->Machine()->IsRunning());
  // A component state takes its start time from the real-time clock, whereas BaseState uses scaled
  // game time.
  EXPECT_EQ(state->StateStartTime(), static_cast<float>(world->GetTime().realtimeSinceStartup));
  // The first frame may already have ticked the state, so only the ticks from here on are counted.
  const int before = state->ticks;
  Frames(3, kStep);
  // Three frames of two physics steps each.
  EXPECT_EQ(state->ticks - before, 6);
  state->ResetState();
  EXPECT_EQ(state->resets, 1);

  engine::Object::Destroy(go);
  // The destruction is carried out during this frame. The component passes it on to the machine,
  // whose OnDestroyed calls StopFSM; owner and state must not be used afterwards.
  Frames(1, kStep);
  EXPECT_EQ(stops, 1) << "destroyed once: OnDestroyed stops it, its destruction does not stop it again";
}

}  // namespace
