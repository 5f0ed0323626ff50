/*
 * Wires one race together: the constructor takes the services, OnInitializeFSM builds the states
 * and the table of allowed changes, and StartRace sets up level, mode and id before it starts the
 * machine. The states share one context, _ctx, by reference, so what StartRace puts there is what
 * they work on. Calls from the screens become state changes or events, and the table decides which
 * changes go through. Loading another level can destroy the manager, so the coroutines keep what
 * they need afterwards in locals.
 */
#include "race/states/race_state_manager.h"

#include "engine/core/errors.h"
#include "engine/tasks/awaiters.h"
#include "race/states/race_end_state.h"
#include "race/states/race_load_states.h"
#include "race/states/race_pause_states.h"
#include "race/states/race_pre_fail_state.h"
#include "race/states/race_progress_state.h"
#include "race/states/race_start_state.h"

namespace race::states {

using contracts::RaceStateType;

RaceStateManager::RaceStateManager(RaceServices services) {
  _ctx.services = std::move(services);
  // States call services such as audio and cameras without a null check, so the gaps are filled
  // before a state can run.
  _ctx.services.FillMissingWithNullObjects();
}

// StartRace holds its own copy of this shared flag and reads it after its awaits to learn whether
// the manager still exists.
RaceStateManager::~RaceStateManager() { *_ctx.alive = false; }

void RaceStateManager::OnInitializeFSM() {
  AddState(RaceStateType::LoadState, std::make_unique<RaceLoadState>(_ctx));
  AddState(RaceStateType::StartState, std::make_unique<RaceStartState>(_ctx));
  auto progress = std::make_unique<RaceProgressState>(_ctx);
  // The machine takes ownership of the state; the raw pointer is kept for calls that need the
  // concrete type and stays null until this method has run.
  _progress = progress.get();
  AddState(RaceStateType::ProgressState, std::move(progress));
  auto preFail = std::make_unique<RacePreFailState>(_ctx);
  _preFail = preFail.get();
  AddState(RaceStateType::PreFailState, std::move(preFail));
  auto pause = std::make_unique<RacePauseState>(_ctx);
  _pause = pause.get();
  AddState(RaceStateType::PauseState, std::move(pause));
  AddState(RaceStateType::EndState, std::make_unique<RaceEndState>(_ctx));
  AddState(RaceStateType::UnloadState, std::make_unique<RaceUnloadState>(_ctx));
  AddState(RaceStateType::RaceCountdownState, std::make_unique<RaceCountdownState>(_ctx));
  auto tutorialPause = std::make_unique<RaceTutorialPauseState>(_ctx);
  _tutorialPause = tutorialPause.get();
  AddState(RaceStateType::TutorialPauseState, std::move(tutorialPause));

  using S = RaceStateType;
  // A change that is not listed is refused. That is why QuitRace works only from the two pauses
  // and the end state, and why a countdown cannot be paused.
  AddTransition(S::LoadState, {S::StartState});
  AddTransition(S::StartState, {S::ProgressState, S::PauseState, S::TutorialPauseState});
  AddTransition(S::ProgressState, {S::PauseState, S::TutorialPauseState, S::EndState, S::PreFailState});
  AddTransition(S::PreFailState, {S::ProgressState, S::EndState, S::RaceCountdownState});
  AddTransition(S::PauseState, {S::StartState, S::ProgressState, S::UnloadState, S::EndState, S::RaceCountdownState});
  AddTransition(S::RaceCountdownState, {S::ProgressState});
  AddTransition(S::EndState, {S::PauseState, S::TutorialPauseState, S::UnloadState});
  AddTransition(S::UnloadState, {});
  AddTransition(S::TutorialPauseState,
                {S::StartState, S::ProgressState, S::UnloadState, S::EndState, S::RaceCountdownState});
}

engine::Task<> RaceStateManager::StartRace(contracts::RaceLevelContext levelStartData) {
  std::shared_ptr<bool> alive = _ctx.alive;
  // The exception is kept so that the loading screen can be hidden first and the caller still gets
  // the error.
  std::exception_ptr failure;
  try {
    _ctx.level = std::move(levelStartData);
    const auto raceType = _ctx.level.levelData.raceData.raceType;
    _ctx.mode = _factory.Create(raceType);
    // Thrown before StartFSM, so the machine has no current state and a later QuitRace returns at
    // once.
    if (!_ctx.mode)
      throw engine::ArgumentError("StartRace: the level's race type " + std::to_string(static_cast<int>(raceType)) +
                                  " has no race mode");
    modes::RaceModeServices modeServices;
    modeServices.vehicles = _ctx.services.vehicles;
    modeServices.audio = _ctx.services.audio;
    modeServices.records = _ctx.services.records;
    modeServices.settings = &_ctx.services.settings;
    modeServices.economy = &_ctx.services.economy;
    _ctx.mode->Initialize(modeServices, _ctx.level);
    // The id is set before the machine starts, so events sent from any state can carry it.
    _ctx.mode->RaceId = _ctx.services.newGuid ? _ctx.services.newGuid() : NewRaceGuid();

    StartFSM();
    co_await CurrentState()->EnterCustomActionsAsync();
    co_await engine::WaitForEndOfFrame();
  } catch (...) {
    failure = std::current_exception();
  }
  // The loading screen goes also after a failed start (a race type without a mode, a failed
  // load), so the player is not left behind it.
  if (*alive) _ctx.HideScreen(contracts::RaceScreen::RaceLoadingScreen);
  if (failure) std::rethrow_exception(failure);
}

void RaceStateManager::ResumeRace() {
  if (_pause) _pause->Resume();
}

void RaceStateManager::ResumeFromTutorialPause() {
  if (_tutorialPause) _tutorialPause->Resume();
}

engine::Task<> RaceStateManager::QuitRace() {
  // Without a state there is nothing to unload, for example after a start that failed for lack of
  // a mode.
  if (!CurrentState()) co_return;
  co_await ChangeStateAsync(RaceStateType::UnloadState);
}

engine::Task<> RaceStateManager::ReloadRace(int restartType) {
  contracts::IRaceLevelLoader* loader = _ctx.services.levelLoader;
  // The load disposes this manager's scope: nothing of it is touched after the await.
  co_await loader->ReloadLevel(restartType);
}

engine::Task<> RaceStateManager::LoadNextRace() { co_await _ctx.services.levelLoader->LoadNextLevel(); }

void RaceStateManager::GiveUpAtPreFail() {
  // A click that arrives in any other state is dropped.
  if (_preFail && CurrentState() == _preFail) PreFailScreenEvents::OnFailButtonClicked.Invoke();
}

void RaceStateManager::ContinueWithRewardedAd() {
  if (_preFail && CurrentState() == _preFail) PreFailScreenEvents::OnRewardButtonClicked.Invoke();
}

RaceStateType RaceStateManager::CurrentStateId() const {
  // Before the machine has a state the answer is a default key.
  if (!CurrentState()) return RaceStateType{};
  // The tutorial pause reports PauseState; tell it apart for callers that need to.
  if (_tutorialPause && CurrentState() == _tutorialPause) return RaceStateType::TutorialPauseState;
  return CurrentState()->GetStateID();
}

bool RaceStateManager::IsInState(const RaceStateType& id) const {
  // The tutorial pause must skip this shortcut: its own id is PauseState, while CurrentStateId
  // answers TutorialPauseState for it.
  if (CurrentState() && !(_tutorialPause && CurrentState() == _tutorialPause))
    if (const auto* state = dynamic_cast<const RaceState*>(CurrentState())) return state->StateIdRef() == id;
  return CurrentStateId() == id;
}

// Null until the machine has built its states.
tracking::RaceTrackerMap* RaceStateManager::Trackers() const { return _progress ? _progress->Trackers() : nullptr; }

}  // namespace race::states
