#pragma once
#include <memory>
#include <string>

#include "engine/tasks/task.h"
#include "foundation/fsm/base_fsm.h"
#include "race/contracts/race_events.h"
#include "race/contracts/race_state_type.h"
#include "race/modes/race_modes.h"
#include "race/states/race_services.h"

namespace race::states {

class RacePauseState;
class RaceTutorialPauseState;
class RacePreFailState;
class RaceProgressState;

// Runs one race of one loaded level: owns the mode, registers the nine states and their
// transitions, and offers every choice a screen makes as a call.
class RaceStateManager : public foundation::fsm::BaseFSM<contracts::RaceStateType> {
 public:
  using Events = contracts::RaceEvents;

  explicit RaceStateManager(RaceServices services);
  ~RaceStateManager() override;

  // Creates the mode, gives the race an id, loads the level and enters the start state; hides
  // the race loading screen once the load has finished (also when it failed, then rethrows).
  engine::Task<> StartRace(contracts::RaceLevelContext levelStartData);
  void PauseRace() { ChangeState(contracts::RaceStateType::PauseState); }
  void ResumeRace();
  void ResumeFromTutorialPause();
  // Refused (completes at once) outside the pause, tutorial pause and end states.
  engine::Task<> QuitRace();
  // Both load a new level scope; this manager may be gone when they complete.
  engine::Task<> ReloadRace(int restartType);
  engine::Task<> LoadNextRace();
  // The pre-fail screen's buttons.
  void GiveUpAtPreFail();
  void ContinueWithRewardedAd();

  [[nodiscard]] modes::RaceModeBase* CurrentRace() const { return _ctx.mode.get(); }
  [[nodiscard]] const contracts::RaceLevelContext& LevelContext() const { return _ctx.level; }
  [[nodiscard]] contracts::RaceStateType CurrentStateId() const;
  // CurrentStateId() == id, without copying the key: cheap enough to ask every frame.
  [[nodiscard]] bool IsInState(const contracts::RaceStateType& id) const;
  [[nodiscard]] tracking::RaceTrackerMap* Trackers() const;

 protected:
  void OnInitializeFSM() override;
  // The race's lines name its states ("UnloadState"), whichever way the change was asked for.
  [[nodiscard]] std::string RefusedTargetText(const contracts::RaceStateType& next) const override {
    return next.EnumName();
  }

 private:
  RaceStateContext _ctx;
  modes::RaceModeFactory _factory;
  RacePauseState* _pause = nullptr;
  RaceTutorialPauseState* _tutorialPause = nullptr;
  RacePreFailState* _preFail = nullptr;
  RaceProgressState* _progress = nullptr;
};

}  // namespace race::states
