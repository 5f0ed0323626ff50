/*
 * Runs the race proper and decides when it is over. The first entry from the start state sets up
 * the player's dynamics and a tracker for each car, and hands the trackers to the mode. Ticks feed
 * both before asking the mode whether the race has finished.
 */
#include "race/states/race_progress_state.h"

#include "race/contracts/race_events.h"

namespace race::states {

void RaceProgressState::OnEnterState(const std::optional<RaceStateType>& previous) {
  // Returning through the countdown keeps the existing trackers, so the progress made before the
  // pause is not lost.
  if (!previous || *previous != RaceStateType::StartState) return;
  contracts::IRaceVehicle* player = _ctx.Player();
  if (player && player->HasStabilizer()) player->SetStabilizerEnabled(_ctx.services.records->EnableAssist());
  if (auto* dynamics = _ctx.PlayerDynamics()) dynamics->InitializeModules();
  _trackers = std::make_unique<tracking::RaceTrackerMap>();
  for (contracts::IRaceVehicle* car : _ctx.services.vehicles->GetAllVehicles())
    if (car) _trackers->Add(*car).Initialize(_ctx.level);
  // The mode gets a plain pointer; this state owns the map and must outlive the mode's use of it.
  _ctx.mode->BindTrackers(_trackers.get());
  contracts::RaceEvents::OnProgressStarted.Invoke();
}

void RaceProgressState::OnTick() {
  if (auto* dynamics = _ctx.PlayerDynamics()) dynamics->CollectDeltas();
  if (_trackers)
    for (const auto& tracker : _trackers->All()) tracker->Tick();
  // Asked last, so that the mode judges by this tick's values.
  if (_ctx.mode->IsFinished()) Change(_ctx.mode->CanPreFail() ? RaceStateType::PreFailState : RaceStateType::EndState);
}

void RaceProgressState::OnExitState(const RaceStateType& next) {
  // A pause does not finish the race, and a pre-fail takes care of the finish itself.
  if (next == RaceStateType::EndState) _ctx.FinishRace();
}

}  // namespace race::states
