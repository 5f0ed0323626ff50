#pragma once
#include <memory>
#include <string>

#include "core/level/runtime/level_start_context.h"
#include "engine/core/event.h"
#include "engine/core/type_name.h"
#include "engine/di/container.h"
#include "engine/di/entry_points.h"
#include "engine/tasks/task.h"
#include "race/contracts/race_level.h"
#include "race/contracts/race_pause_settings.h"
#include "race/contracts/race_result_host.h"
#include "race/states/race_state_manager.h"

namespace traffic::spawner {
class TrafficSpawner;
}

namespace race::level {

class RaceCar;
struct LevelRaceParts;

// How the level scopes of this world set up their race.
struct LevelRaceOptions {
  // The level's traffic fills the roads; off, the race runs on empty roads.
  bool withTraffic = true;
};

// Built before the race state machine so the services it is handed outlive it.
struct LevelRacePartsHolder {
  std::unique_ptr<LevelRaceParts> _parts;
};

// The level scope's race: the race state machine built from the scope's own services (its
// spawner, vehicle, camera and level services, the main scope's audio, ads and analytics, the
// saved records, the traffic and the opponents). The scope ticks it every frame and disposes it
// with the level; the main game state machine starts and quits it through ILevelRace.
class LevelRaceStateManager final : private LevelRacePartsHolder,
                                    public states::RaceStateManager,
                                    public core::level::ILevelRace,
                                    public engine::di::ITickable,
                                    public engine::di::IDisposable {
 public:
  explicit LevelRaceStateManager(engine::di::IObjectResolver& resolver);
  ~LevelRaceStateManager() override;

  using states::RaceStateManager::StartRace;
  // Starts the race of the level the scope holds; the mode and the race id exist before the
  // first wait, so the level-start event that follows the load names the race.
  engine::Task<> StartRace(std::shared_ptr<core::level::LevelStartContext> context) override;
  engine::Task<> QuitRace() override { return states::RaceStateManager::QuitRace(); }
  [[nodiscard]] std::string CurrentRaceId() const override;
  void PauseRace() override { states::RaceStateManager::PauseRace(); }
  void ResumeRace() override { states::RaceStateManager::ResumeRace(); }
  // The player's pause, not a tutorial's.
  [[nodiscard]] bool IsPaused() const override { return IsInState(contracts::RaceStateType::PauseState); }
  void Tick() override { states::RaceStateManager::Tick(); }
  // Ends what the race made and still holds: its traffic, its cars, its event links.
  void Dispose() override;

  // The player's car once it is spawned; none before and after the race.
  [[nodiscard]] RaceCar* PlayerCar() const;
  // The level's traffic spawner while the race has one.
  [[nodiscard]] traffic::spawner::TrafficSpawner* TrafficSpawner() const;
  // True once the race's load has failed (logged).
  [[nodiscard]] bool HasLoadFailed() const;
  [[nodiscard]] const std::shared_ptr<core::level::LevelStartContext>& LevelStart() const;
  // What the race's screens call: this race, the level flow, the ads, the sounds and the records.
  [[nodiscard]] std::shared_ptr<contracts::IRaceResultHost> MakeResultHost();
  // The pause screen's settings, applied through the game's sound, haptics and quality services.
  [[nodiscard]] std::shared_ptr<contracts::IRacePauseSettings> MakePauseSettings();

  // The options of this world's level races.
  [[nodiscard]] static LevelRaceOptions& Options();
  // Raised in this world as each level scope's race is made, before it starts: observers
  // (the headless run) subscribe to its states from the first one.
  [[nodiscard]] static engine::Event<LevelRaceStateManager&>& OnCreated();

 private:
  bool _loadFailed = false;
};

// The race's view of a level start context; the road is filled in by the race's load.
[[nodiscard]] contracts::RaceLevelContext ToRaceLevelContext(const core::level::LevelStartContext& context);

// Registers the race in a level scope: the race state machine as the scope's entry point, also
// resolved as core::level::ILevelRace, the tutorial pause over it and the screens' host.
void RegisterLevelRace(engine::di::ContainerBuilder& builder);

}  // namespace race::level

ENGINE_TYPE_NAME(race::level::LevelRaceStateManager, "Race.Level.LevelRaceStateManager");
