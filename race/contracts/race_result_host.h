#pragma once
#include <string>

#include "engine/tasks/task.h"
#include "race/contracts/race_records.h"
#include "race/contracts/race_services.h"

namespace race::contracts {

// What the result, pre-fail and pause screens ask of the running race and the game around it.
// The level scope registers one while a race is loaded; screens resolve it when they open.
class IRaceResultHost {
 public:
  virtual ~IRaceResultHost() = default;
  // The finished race's result; none while no race has ended.
  [[nodiscard]] virtual RaceResultData* CurrentResult() = 0;
  [[nodiscard]] virtual IRaceRecords& Records() = 0;
  // Each starts the change and returns; the screens do not wait for it.
  virtual void ReloadRace(int restartType) = 0;
  virtual void LoadNextRace() = 0;
  virtual void ResumeRace() = 0;
  virtual void LoadMainMenu() = 0;
  // Completes when the ad has closed (or could not show).
  virtual engine::Task<> ShowInterstitialAsync(const std::string& placement) = 0;
  // True when the ad was watched to its reward.
  virtual engine::Task<bool> ShowRewardedAsync(const std::string& placement, const std::string& detail) = 0;
  virtual void PlaySfx(const std::string& key) = 0;
};

}  // namespace race::contracts
