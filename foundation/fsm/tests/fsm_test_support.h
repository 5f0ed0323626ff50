/*
 * Supplies machines and states whose behaviour can be read back as text. A TestMachine fills
 * itself with RecordingStates when it is initialised; these note their hooks and custom actions in
 * a Journal, and EventRecorder adds the machine's events to the same vector, so the order across
 * both is visible. Tests add behaviour through the function fields of the states, which are read
 * at each call and can be set after the start. States, machines, recorder callbacks and noted
 * tasks refer to the journal without owning it, so it must outlive them.
 */
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/tasks/tasks.h"
#include "engine/testing/world_fixture.h"
#include "foundation/fsm/async_fsm.h"
#include "foundation/fsm/base_fsm.h"
#include "foundation/fsm/base_state.h"
#include "foundation/utilities/state_enum.h"

namespace fsm_test {

using foundation::fsm::AsyncFSM;
using foundation::fsm::BaseFSM;
using foundation::fsm::BaseState;
using foundation::fsm::ChangeStateArgs;
using foundation::fsm::UpdateType;
using foundation::utilities::EnhancedEnum;
using foundation::utilities::StateEnum;
using Journal = std::vector<std::string>;

class TestState : public StateEnum {
 public:
  TestState() = default;
  TestState(const EnhancedEnum& other) : StateEnum(other) {}  // NOLINT
  // Only declared here, because the class is still incomplete inside its own body. The definitions
  // below are inline so that several test files can include this header.
  static const TestState A, B, C, D, E;

 private:
  // The third argument is the type part of the long form: {3, "D"} shows up in the log as
  // TestState_D_3.
  TestState(int value, const char* name) : StateEnum(value, name, "TestState") {}
};
inline const TestState TestState::A{0, "A"};
inline const TestState TestState::B{1, "B"};
inline const TestState TestState::C{2, "C"};
inline const TestState TestState::D{3, "D"};
inline const TestState TestState::E{4, "E"};

inline std::string NameOf(const std::optional<TestState>& s) { return s ? s->EnumName() : "none"; }

// Waits the given frames; a named coroutine, so nothing it needs dies with a lambda.
inline engine::Task<> WaitFrames(int frames) { co_await engine::DelayFrames(frames); }
// Runs inner, then notes that it ended.
inline engine::Task<> Noted(engine::Task<> inner, Journal* journal, std::string label) {
  // The label is a by-value parameter, so it stays in the coroutine frame while inner is
  // suspended.
  co_await inner;
  journal->push_back(label + " done");
}

// A state that writes what happens to it into the journal; behaviour can be added per test.
class RecordingState : public BaseState<TestState> {
 public:
  RecordingState(TestState id, Journal& journal) : _id(std::move(id)), _journal(journal) {}

  [[nodiscard]] TestState GetStateID() const override { return _id; }
  void OnTick() override {
    ++ticks;
    _journal.push_back("tick " + _id.EnumName());
    if (onTick) onTick();  // last: it may destroy this state with its machine
  }
  engine::Task<> EnterCustomActionsAsync() override {
    _journal.push_back("enter action " + _id.EnumName());
    if (!enterAction) return engine::CompletedTask();
    // Noted gets the journal's address and a finished label, nothing of this state, so it can
    // resume after the state is gone.
    return Noted(enterAction(), &_journal, "enter action " + _id.EnumName());
  }
  engine::Task<> ExitCustomActionsAsync() override {
    _journal.push_back("exit action " + _id.EnumName());
    if (!exitAction) return engine::CompletedTask();
    // The action is called here, before Noted starts, so an action that throws instead of
    // returning a task makes this method throw.
    return Noted(exitAction(), &_journal, "exit action " + _id.EnumName());
  }

  using BaseState<TestState>::FSM;
  [[nodiscard]] bool IsActive() const { return _isStateActive; }

  // All five functions are optional. Each runs after its journal line has been written, so one
  // that throws still leaves its trace.
  std::function<void()> onTick;
  std::function<void()> onEnter;
  std::function<void()> onExit;
  std::function<engine::Task<>()> enterAction;
  std::function<engine::Task<>()> exitAction;
  int ticks = 0;
  int enters = 0;
  int inits = 0;

 protected:
  void OnInitState() override { ++inits; }
  void OnEnterState(const std::optional<TestState>& previous) override {
    // BaseState::EnterState has already set the start time and the active flag, so onEnter sees an
    // active state.
    ++enters;
    _journal.push_back("enter " + _id.EnumName() + " from " + NameOf(previous));
    if (onEnter) onEnter();  // last, as onTick
  }
  void OnExitState(const TestState& next) override {
    _journal.push_back("exit " + _id.EnumName() + " to " + next.EnumName());
    if (onExit) onExit();
  }

 private:
  TestState _id;
  Journal& _journal;
};

// A machine with states A to D: A -> A, B, C; B -> A, C, D; C -> A, B; D has no transition list.
template <class Base>
class TestMachine : public Base {
 public:
  explicit TestMachine(Journal& journal) : _journal(journal) {}

  [[nodiscard]] UpdateType GetUpdateType() const override { return updateType; }
  void StopFSM() override {
    // Counted before the base class acts, so a stop of a machine that is not running counts as
    // well.
    ++stops;
    Base::StopFSM();
  }
  // at() throws for a state that was not added, which by default includes E and, before the first
  // StartFSM, all of them.
  RecordingState& S(const TestState& id) { return *_states.at(id.EnumName()); }
  using Base::CanChangeState;

  UpdateType updateType = UpdateType::Update;
  int initializations = 0;
  int stops = 0;
  // Replaces the default states and transitions when set.
  std::function<void(TestMachine&)> setup;

  void Add(const TestState& id) {
    auto state = std::make_unique<RecordingState>(id, _journal);
    // The pointer must be taken before the move below, which hands the state to the machine and
    // leaves the local pointer null.
    _states[id.EnumName()] = state.get();
    this->AddState(id, std::move(state));
  }

 protected:
  void OnInitializeFSM() override {
    ++initializations;
    // Has to be assigned before the first start, since restarts do not initialise again.
    if (setup) {
      setup(*this);
      return;
    }
    // E gets no state object and so can serve as a key the machine does not know.
    for (const auto* id : {&TestState::A, &TestState::B, &TestState::C, &TestState::D}) Add(*id);
    // A lists itself, so a refused change from A to A is due to A being current and not to the
    // list.
    this->AddTransition(TestState::A, {TestState::A, TestState::B, TestState::C});
    this->AddTransition(TestState::B, {TestState::A, TestState::C, TestState::D});
    this->AddTransition(TestState::C, {TestState::A, TestState::B});
  }

 private:
  Journal& _journal;
  std::map<std::string, RecordingState*> _states;
};

using SyncMachine = TestMachine<BaseFSM<TestState>>;
using SelfTickingMachine = TestMachine<AsyncFSM<TestState>>;

// Writes a machine's events (and the class-wide ones of TestState) into the journal.
class EventRecorder {
 public:
  EventRecorder(BaseFSM<TestState>& machine, Journal& journal) {
    _subs.push_back(machine.OnStateExited.SubscribeScoped(
        [&journal](const TestState& s) { journal.push_back("exited " + s.EnumName()); }));
    _subs.push_back(machine.OnStateChanged.SubscribeScoped([&journal](const ChangeStateArgs& a) {
      journal.push_back("changed " + (a.fromState ? a.fromState->EnumName() : std::string("none")) + "->" +
                        a.toState.EnumName());
    }));
    _subs.push_back(machine.OnStateEntered.SubscribeScoped(
        [&journal](const TestState& s) { journal.push_back("entered " + s.EnumName()); }));
    // These events belong to all machines keyed by TestState, so lines of other machines appear
    // too, and two live recorders would each write them.
    _subs.push_back(BaseFSM<TestState>::OnAnyStateExited.SubscribeScoped(
        [&journal](const TestState& s) { journal.push_back("any exited " + s.EnumName()); }));
    _subs.push_back(BaseFSM<TestState>::OnAnyStateEntered.SubscribeScoped(
        [&journal](const TestState& s) { journal.push_back("any entered " + s.EnumName()); }));
  }

 private:
  // Ends the listening together with the recorder, which matters most for the class-wide events,
  // as they outlast any machine.
  std::vector<engine::Subscription> _subs;
};

}  // namespace fsm_test
