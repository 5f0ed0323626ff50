#pragma once
#include <cstdint>
#include <memory>

#include "engine/tasks/awaiters.h"
#include "engine/tasks/task.h"
#include "foundation/fsm/base_fsm.h"

namespace foundation::fsm {

// A state machine that ticks itself: StartFSM also starts its lifecycle loop, which ticks the
// current state once per occurrence of its update type's phase of the engine loop.
template <class T>
class AsyncFSM : public BaseFSM<T> {
 public:
  // The base StartFSM, then the lifecycle loop, not awaited (a failure of the loop goes to the
  // task library's unobserved-failure handler). A loop started earlier ends at its next wake-up,
  // so a machine stopped and restarted within one frame still ticks once per phase.
  void StartFSM() override {
    BaseFSM<T>::StartFSM();
    ++_lifecycleGeneration;
    RunLifecycle().Forget();
  }

 protected:
  // Repeats while the machine runs and its update type is ticked (both read afresh each time):
  // waits for the next occurrence of the phase of the update type, then ticks. The first tick
  // comes one phase after the start. Ends when it wakes to find the machine stopped.
  virtual engine::Task<> RunLifecycle() {
    const std::shared_ptr<bool> alive = this->AliveFlag();
    const std::uint64_t generation = _lifecycleGeneration;
    while (this->IsRunning() && IsTickedUpdateType(this->GetUpdateType())) {
      co_await engine::Yield(PhaseOf(this->GetUpdateType()));
      if (!*alive || generation != _lifecycleGeneration || !this->IsRunning()) co_return;
      this->Tick();
      // A tick may end the machine's owner, and the machine with it.
      if (!*alive) co_return;
    }
  }

  // The engine-loop phase that ticks the given update type.
  static engine::PlayerLoopTiming PhaseOf(UpdateType type) {
    switch (type) {
      case UpdateType::PhysicsUpdate: return engine::PlayerLoopTiming::FixedUpdate;
      case UpdateType::LateFrameUpdate: return engine::PlayerLoopTiming::PostLateUpdate;
      default: return engine::PlayerLoopTiming::Update;
    }
  }

 private:
  std::uint64_t _lifecycleGeneration = 0;
};

}  // namespace foundation::fsm
