#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/level/level_data.h"
#include "core/level/race_series_data.h"
#include "core/vehicles/owned_vehicle_data.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/di/lifetime_scope.h"
#include "engine/tasks/task.h"
#include "foundation/loader/load_response.h"
#include "traffic/roads/road_data.h"

namespace core::level {

struct LevelStartContext;

// The level's race as the game flow drives it: the race state machine of the level scope
// implements it (the scope's entry point), so the flow starts and quits the race through here.
class ILevelRace {
 public:
  virtual ~ILevelRace() = default;
  // Starts the race of the context; not awaited by the flow.
  virtual engine::Task<> StartRace(std::shared_ptr<LevelStartContext> context) = 0;
  // Sends the race to its unload state and waits for it.
  virtual engine::Task<> QuitRace() = 0;
  // The running race's id in its hyphenated form; empty before a race runs.
  [[nodiscard]] virtual std::string CurrentRaceId() const = 0;
  // A developer screen over the race pauses it and, once it closes, resumes it.
  virtual void PauseRace() = 0;
  virtual void ResumeRace() = 0;
  [[nodiscard]] virtual bool IsPaused() const = 0;
};

// Everything one loaded level needs: which level of which series, the player's car, the level's
// scope, its loaded roads, its traffic spawner and race.
struct LevelStartContext {
  LevelData* levelData = nullptr;
  RaceSeriesData* raceSeriesData = nullptr;
  int levelIndex = 0;
  int seriesIndex = 0;
  vehicles::OwnedVehicleData ownedVehicleData;
  engine::Ref<engine::di::LifetimeScope> levelScope;
  foundation::loader::LoadResponse<traffic::roads::RoadData> mainRoadData;
  std::optional<std::vector<foundation::loader::LoadResponse<traffic::roads::RoadData>>> trafficRoadData;
  engine::Ref<engine::GameObject> trafficSpawner;
  // The level scope owns its race, and the race holds this context: a weak link, or the two
  // would keep each other (and every service the race holds) alive past the level.
  std::weak_ptr<ILevelRace> raceStateManager;
  LevelStartType levelStartType = static_cast<LevelStartType>(0);

  [[nodiscard]] bool IsProgressionLevel() const { return _isProgressionLevel; }
  void SetIsProgressionLevel(bool value) { _isProgressionLevel = value; }

  // Loads the main road and every traffic road, one after the other. Each traffic road keeps
  // its own place: a road that fails leaves an empty response there, so later roads keep their
  // positions.
  engine::Task<> LoadRoadDataAsync();
  // Releases every loaded road and forgets them, so a later failed reload finds nothing stale.
  void ReleaseAssets();
  // The level number shown to the player: levels completed before this loop + index + 1.
  [[nodiscard]] int GetDisplayedLevelNumber() const;

 private:
  bool _isProgressionLevel = false;
};

// The current level for everything in the level scope.
class ILevelService {
 public:
  virtual ~ILevelService() = default;
  [[nodiscard]] virtual std::shared_ptr<LevelStartContext> CurrentLevelStartContext() const = 0;
  virtual void SetCurrentLevelStartContext(std::shared_ptr<LevelStartContext> context) = 0;
  [[nodiscard]] virtual LevelData* CurrentLevelData() const = 0;
  virtual void SetCurrentLevelData(LevelData* data) = 0;
  [[nodiscard]] virtual bool AreVehiclesSpawned() const = 0;
  virtual void SetAreVehiclesSpawned(bool value) = 0;
  [[nodiscard]] virtual bool IsLevelReady() const = 0;
  virtual void SetIsLevelReady(bool value) = 0;
};

class LevelService final : public ILevelService {
 public:
  [[nodiscard]] std::shared_ptr<LevelStartContext> CurrentLevelStartContext() const override { return _context; }
  void SetCurrentLevelStartContext(std::shared_ptr<LevelStartContext> context) override {
    _context = std::move(context);
  }
  [[nodiscard]] LevelData* CurrentLevelData() const override { return _levelData; }
  void SetCurrentLevelData(LevelData* data) override { _levelData = data; }
  [[nodiscard]] bool AreVehiclesSpawned() const override { return _areVehiclesSpawned; }
  void SetAreVehiclesSpawned(bool value) override { _areVehiclesSpawned = value; }
  [[nodiscard]] bool IsLevelReady() const override { return _isLevelReady; }
  void SetIsLevelReady(bool value) override { _isLevelReady = value; }

 private:
  std::shared_ptr<LevelStartContext> _context;
  LevelData* _levelData = nullptr;
  bool _areVehiclesSpawned = false;
  bool _isLevelReady = false;
};

}  // namespace core::level
