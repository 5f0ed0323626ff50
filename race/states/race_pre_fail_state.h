#pragma once
#include "engine/core/event.h"
#include "race/states/race_state.h"

namespace race::states {

// The pre-fail screen's two buttons, raised by the screen (or directly by tests and the
// scripted player).
struct PreFailScreenEvents {
  static inline engine::Event<> OnFailButtonClicked;
  static inline engine::Event<> OnRewardButtonClicked;
};

// A finished race that may continue once by a rewarded ad.
class RacePreFailState : public RaceState {
 public:
  explicit RacePreFailState(RaceStateContext& context) : RaceState(RaceStateType::PreFailState, context) {}

  // The continue path; nobody awaits the task it starts.
  engine::Task<> ContinueAsync();
  void Fail();

 protected:
  void OnEnterState(const std::optional<RaceStateType>& previous) override;
  void OnExitState(const RaceStateType& next) override;

 private:
  engine::Subscription _failClicked;
  engine::Subscription _rewardClicked;
};

}  // namespace race::states
