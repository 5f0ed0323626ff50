#pragma once
#include <string>
#include <vector>

#include "engine/tasks/completion_source.h"
#include "race/contracts/race_result_host.h"

namespace race::contracts::testing {

// The race behind the result screens and panels: records what they ask for, and either ends
// each ad at once or holds it until the test completes `interstitialDone` / `rewardedDone`.
class FakeRaceResultHost final : public IRaceResultHost, public IRaceRecords {
 public:
  RaceResultData* CurrentResult() override { return &result; }
  IRaceRecords& Records() override { return *this; }
  void ReloadRace(int restartType) override { reloads.push_back(restartType); }
  void LoadNextRace() override { ++nextRaces; }
  void ResumeRace() override { ++resumes; }
  void LoadMainMenu() override { ++mainMenus; }
  engine::Task<> ShowInterstitialAsync(const std::string& placement) override {
    interstitials.push_back(placement);
    if (holdAds) co_await interstitialDone.GetTask();
  }
  engine::Task<bool> ShowRewardedAsync(const std::string& placement, const std::string& detail) override {
    rewarded.push_back(placement + " " + detail);
    if (!holdAds) co_return false;
    co_return co_await rewardedDone.GetTask();
  }
  void PlaySfx(const std::string& key) override { sounds.push_back(key); }

  void AddCoins(int amount) override { coins += amount; }
  [[nodiscard]] int LevelLoopCount() const override { return 0; }
  [[nodiscard]] int TotalCompletedLevelBeforeLoop() const override { return 0; }
  void AddLoop(int) override {}
  void SetMaxLevel(const std::string&, int, int) override {}
  [[nodiscard]] std::string ControllerTypeName() const override { return {}; }
  [[nodiscard]] bool EnableAssist() const override { return false; }
  [[nodiscard]] std::string LastSelectedVehicleId() const override { return {}; }
  [[nodiscard]] float SoundVolume() const override { return 1; }

  // False: every ad ends at once, the rewarded one not watched.
  bool holdAds = true;
  RaceResultData result;
  std::vector<int> reloads;
  int nextRaces = 0;
  int resumes = 0;
  int mainMenus = 0;
  int coins = 0;
  std::vector<std::string> interstitials;
  std::vector<std::string> rewarded;
  std::vector<std::string> sounds;
  engine::TaskCompletionSource<> interstitialDone;
  engine::TaskCompletionSource<bool> rewardedDone;
};

}  // namespace race::contracts::testing
