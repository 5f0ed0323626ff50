#pragma once
#include "engine/core/event.h"

namespace race::contracts {

struct RaceLevelContext;

// Race-wide notifications; listeners subscribe before a race exists and keep a Subscription.
struct RaceEvents {
  static inline engine::Event<const RaceLevelContext&> OnLevelLoaded;
  static inline engine::Event<> OnRaceStarted;
  static inline engine::Event<> OnProgressStarted;
  static inline engine::Event<int> OnCountdownTick;
  static inline engine::Event<float> OnRemainingTimeChanged;
  static inline engine::Event<> OnRaceFinished;
  static inline engine::Event<> OnRaceEnded;
  static inline engine::Event<> OnRaceUnloaded;
};

}  // namespace race::contracts
