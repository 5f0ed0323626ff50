#pragma once
#include <optional>
#include <string>

#include "race/contracts/race_services.h"

// Do-nothing stand-ins for the race's optional pieces: a race without traffic, cameras,
// screens, sound, saved records or props runs and its steps do nothing, with no null test at
// every call.
namespace race::contracts {

class NullRaceTraffic final : public IRaceTrafficSpawner {
 public:
  engine::Task<> CreateAndInitialize(const RaceLevelContext&) override { co_return; }
  void Destroy() override {}
};

class NullRaceScreens final : public IRaceScreens {
 public:
  void Show(RaceScreen) override {}
  void Hide(RaceScreen) override {}
  void ShowPopupWithDelay(RacePopup, float, float) override {}
  void ShowToast(const std::string&) override {}
};

// Has no race camera: the start switches to the vehicle camera at once.
class NullRaceCameras final : public IRaceCameraService {
 public:
  void SwitchCamera(GameCameraType, std::optional<RaceCameraType>) override {}
  [[nodiscard]] IRaceCamera* CurrentRaceCamera() const override { return nullptr; }
};

class NullRaceAudio final : public IRaceAudio {
 public:
  void PlayMusic(const std::string&, bool) override {}
  void StopMusic() override {}
  void PlaySfx(const std::string&, float) override {}
};

// A player with nothing saved: no loops, the default assist, full sound volume; writes go nowhere.
class NullRaceRecords final : public IRaceRecords {
 public:
  void AddCoins(int) override {}
  [[nodiscard]] int LevelLoopCount() const override { return 0; }
  [[nodiscard]] int TotalCompletedLevelBeforeLoop() const override { return 0; }
  void AddLoop(int) override {}
  void SetMaxLevel(const std::string&, int, int) override {}
  [[nodiscard]] std::string ControllerTypeName() const override { return {}; }
  [[nodiscard]] bool EnableAssist() const override { return true; }
  [[nodiscard]] std::string LastSelectedVehicleId() const override { return {}; }
  [[nodiscard]] float SoundVolume() const override { return 1.0f; }
};

// No main game flow: nothing to reload, no next level.
class NullRaceLevelLoader final : public IRaceLevelLoader {
 public:
  engine::Task<> ReloadLevel(int) override { co_return; }
  engine::Task<> LoadNextLevel() override { co_return; }
  [[nodiscard]] const RaceLevelContext* CurrentLevelContext() const override { return nullptr; }
};

class NullRacePropSpawner final : public IRacePropSpawner {
 public:
  [[nodiscard]] bool HasProp(RacePropKind) const override { return false; }
  engine::Task<> SpawnProp(RacePropKind, const RacePoint&, int) override { co_return; }
};

class NullRaceSceneHooks final : public IRaceSceneHooks {
 public:
  void ApplyWeather(const RaceLevelData&) override {}
  void SetRainLens(bool) override {}
  void ApplyLevelOverriders() override {}
  void ReapplyControllerType() override {}
  void SetLevelReady(bool, bool) override {}
  void ReleaseLevelAssets() override {}
};

}  // namespace race::contracts
