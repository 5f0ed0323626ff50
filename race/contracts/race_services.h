#pragma once
#include <any>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/tasks/task.h"
#include "race/contracts/race_level.h"
#include "race/contracts/race_screens.h"
#include "race/contracts/race_vehicle.h"

namespace race::contracts {

// The level's cars: the player's first, then the opponents.
class IRaceVehicleService {
 public:
  virtual ~IRaceVehicleService() = default;
  [[nodiscard]] virtual const std::vector<IRaceVehicle*>& GetAllVehicles() const = 0;
  [[nodiscard]] virtual IRaceVehicle* ActiveLocalVehicle() const = 0;
  virtual void SetActiveLocalVehicle(IRaceVehicle* vehicle) = 0;
  // Empties the list and clears the active local vehicle.
  virtual void Clear() = 0;
};

// Spawns and places the level's cars.
class IRaceVehicleSpawner {
 public:
  virtual ~IRaceVehicleSpawner() = default;
  // A car of the vehicle id on a lane of the road; fails the task when it cannot be made.
  virtual engine::Task<IRaceVehicle*> SpawnOnLane(const std::string& vehicleId, const engine::Quaternion& rotation,
                                                  const traffic::roads::RoadData* road, int lane, int waypoint) = 0;
  // Moves a car to a position and corrects it onto the road.
  virtual void PlaceVehicle(IRaceVehicle& vehicle, const engine::Vector3& position) = 0;
  // Destroys every spawned car.
  virtual void ReleaseAllVehicles() = 0;
};

// The level's traffic; a level without traffic has none.
class IRaceTrafficSpawner {
 public:
  virtual ~IRaceTrafficSpawner() = default;
  // Creates the traffic manager for the level and waits for it to be ready.
  virtual engine::Task<> CreateAndInitialize(const RaceLevelContext& context) = 0;
  // Destroys the traffic manager object.
  virtual void Destroy() = 0;
};

// Screens, popups and toasts. The race never waits on a screen.
class IRaceScreens {
 public:
  virtual ~IRaceScreens() = default;
  virtual void Show(RaceScreen screen) = 0;
  virtual void Hide(RaceScreen screen) = 0;
  virtual void ShowPopupWithDelay(RacePopup popup, float showDelay, float hideDelay) = 0;
  virtual void ShowToast(const std::string& text) = 0;
};

enum class GameCameraType { RaceStartCameraType, VehicleCameraType, RaceEndCameraType };
enum class RaceCameraType { RaceStart1V1Mp = 1, RaceStart1V3Mp = 2, RaceStart = 3, RaceEnd = 4, RaceStartWithAI = 5 };

// A camera that plays a sequence (start or end of a race).
class IRaceCamera {
 public:
  virtual ~IRaceCamera() = default;
  [[nodiscard]] virtual float SequenceDuration() const = 0;
  virtual void Stop() = 0;
};

class IRaceCameraService {
 public:
  virtual ~IRaceCameraService() = default;
  virtual void SwitchCamera(GameCameraType type, std::optional<RaceCameraType> subType) = 0;
  // The last race camera switched to; null when none is registered.
  [[nodiscard]] virtual IRaceCamera* CurrentRaceCamera() const = 0;
};

class IRaceAudio {
 public:
  virtual ~IRaceAudio() = default;
  virtual void PlayMusic(const std::string& key, bool crossFade) = 0;
  virtual void StopMusic() = 0;
  virtual void PlaySfx(const std::string& key, float pitch) = 0;
};

// The saved records the race reads and writes (coins, level progress, settings).
class IRaceRecords {
 public:
  virtual ~IRaceRecords() = default;
  virtual void AddCoins(int amount) = 0;  // adds and saves
  [[nodiscard]] virtual int LevelLoopCount() const = 0;
  [[nodiscard]] virtual int TotalCompletedLevelBeforeLoop() const = 0;
  // Adds to the loop count and the completed-before-loop total, without saving.
  virtual void AddLoop(int completedLevels) = 0;
  // Stores the current series and level and saves.
  virtual void SetMaxLevel(const std::string& seriesName, int seriesIndex, int levelIndex) = 0;
  [[nodiscard]] virtual std::string ControllerTypeName() const = 0;
  [[nodiscard]] virtual bool EnableAssist() const = 0;
  [[nodiscard]] virtual std::string LastSelectedVehicleId() const = 0;
  [[nodiscard]] virtual float SoundVolume() const = 0;
};

// The main game state machine, as far as the race asks it to load levels.
class IRaceLevelLoader {
 public:
  virtual ~IRaceLevelLoader() = default;
  // Loads the current level again; the restart type is a LevelStartType number.
  virtual engine::Task<> ReloadLevel(int restartType) = 0;
  virtual engine::Task<> LoadNextLevel() = 0;
  // The context the main machine holds now (the progress after a win is read from it).
  [[nodiscard]] virtual const RaceLevelContext* CurrentLevelContext() const = 0;
};

enum class RacePropKind { FinishLine, Checkpoint, SpeedTrap };

// Places the race props from content (each carries its trigger).
class IRacePropSpawner {
 public:
  virtual ~IRacePropSpawner() = default;
  // False when the prop's reference is missing (nothing placed).
  [[nodiscard]] virtual bool HasProp(RacePropKind kind) const = 0;
  virtual engine::Task<> SpawnProp(RacePropKind kind, const RacePoint& at, int index) = 0;
};

// Scene pieces a level may have or not: each is skipped when missing.
class IRaceSceneHooks {
 public:
  virtual ~IRaceSceneHooks() = default;
  virtual void ApplyWeather(const RaceLevelData& level) = 0;
  virtual void SetRainLens(bool on) = 0;
  virtual void ApplyLevelOverriders() = 0;
  virtual void ReapplyControllerType() = 0;
  virtual void SetLevelReady(bool vehiclesSpawned, bool levelReady) = 0;
  // Loads the level's roads and points the level at its main road; a level handed in with its
  // road loaded already has nothing to load.
  virtual engine::Task<> LoadRoadDataAsync(RaceLevelContext& level) {
    (void)level;
    co_return;
  }
  // Releases the level's loaded road data.
  virtual void ReleaseLevelAssets() = 0;
};

}  // namespace race::contracts
