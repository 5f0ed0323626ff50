/*
 * Builds a runnable tree of tutorials, checkpoints and steps over the container's data and the
 * saved record, then drives it with nested coroutines. StartTutorialAsync awaits a checkpoint,
 * which awaits the steps of its selected list, and a step awaits its logic and, unless it proceeds
 * by itself, a manual completion. That completion comes in through CompleteStep or
 * CompleteCurrentStep, while Dispose cancels an open wait. The selected condition index is one
 * field of the service, written by its checkpoints through a pointer and saved with the progress.
 * Data and record are held by raw pointer, so they must outlive the service.
 */
#include "tutorial/runtime/tutorial_service.h"

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "foundation/injection/service_locator.h"
#include "foundation/localdata/storage.h"
#include "services/analytics/analytics_event_parameter.h"
#include "tutorial/listeners/tutorial_listeners.h"

namespace tutorial::runtime {

namespace {

using listeners::TutorialCheckpointEventListener;
using listeners::TutorialEventListener;
using listeners::TutorialStepEventListener;

// Fills the caller's own cached pointer on first need. While it is still null each call tries
// again, so a hub registered later is picked up; callers must test the result.
std::shared_ptr<services::analytics::IAnalyticsHub>& Hub(std::shared_ptr<services::analytics::IAnalyticsHub>& held) {
  if (!held) foundation::injection::ServiceLocator::TryResolve(held);
  return held;
}

// Whether any step of the tutorial has its logic: none at all is a tutorial whose logics are not
// built (or not attached by its scene) yet, not a broken step.
bool AnyStepHasLogic(const tutorial::data::TutorialData* tutorial) {
  if (!tutorial) return false;
  for (const auto& checkpoint : tutorial->checkpoints)
    for (const auto& list : checkpoint->stepDataList)
      for (const auto& step : list.steps)
        if (step->StepLogic) return true;
  return false;
}

}  // namespace

const foundation::utilities::InfoLogger& TutorialService::Logger() {
  static const foundation::utilities::InfoLogger logger("TutorialService", "#FFA500", true);
  return logger;
}

// ---- step ----

engine::Task<> TutorialStep::StartStepAsync() {
  const std::string id = _stepData->UniqueId();
  // A step can be started again, so what an earlier run left is cleared first. A completed _manual
  // left in place would make CompleteManually return early and lose a tap made while the logic
  // runs.
  _running = true;
  _completionAsked = false;
  _manual.reset();
  TutorialService::Logger().Log("Step started: " + id);
  OnStepStarted.Invoke();
  OnAnyStepStarted.Invoke(*this);
  TutorialStepEventListener::Get().InvokeStart(id);
  // The cast also gives null for a logic that lacks the run interface. Such a step is passed over
  // like one without a logic, but it counts in AnyStepHasLogic, so it is reported as an error.
  auto* logic = dynamic_cast<ITutorialStepLogicRun*>(_stepData->StepLogic.get());
  if (logic) {
    co_await logic->ExecuteAsync();
  } else {
    engine::Debug::Write(
        AnyStepHasLogic(_stepData->GetTutorialData()) ? engine::LogType::Error : engine::LogType::Warning,
        "Step logic is null for step: " + id);
  }
  // The wait for a manual completion is the player's: the step's logic completes it on the
  // player's tap. A step without a logic shows the player nothing to tap, and waiting on it
  // would hold the game (often frozen in the tutorial pause) for good, so it is passed over.
  if (!_stepData->isAutoProceed && !_completionAsked) {
    if (!logic) {
      engine::Debug::LogWarning("Step " + id + " waits for a manual completion but has no logic to complete it");
    } else {
      // From here CompleteManually resolves this source instead of setting _completionAsked. If
      // Cancel ends the wait, the await throws and nothing below runs: no completion log,
      // analytics event or listener call.
      _manual.emplace();
      TutorialService::Logger().Log("Waiting for manual completion of step: " + id);
      auto wait = _manual->GetTask();
      co_await wait;
    }
  }
  _running = false;
  TutorialService::Logger().Log("Step completed: " + id);
  if (auto& hub = Hub(_analytics)) {
    services::analytics::EventParameters p;
    p.emplace_back("step_id", services::analytics::AnalyticsEventParameter::FromString(id));
    p.emplace_back("is_last_step",
                   services::analytics::AnalyticsEventParameter::FromInt(_stepData->isLastStepForTutorial ? 1 : 0));
    hub->ReportEvent("tutorial_step_completed", std::move(p));
  }
  TutorialStepEventListener::Get().InvokeComplete(id);
  OnStepCompleted.Invoke();
  OnAnyStepCompleted.Invoke(*this);
}

// An open wait is resolved at once; without one, a request made during the run is remembered for
// StartStepAsync to find. Repeated requests and those for a step that is over have no effect, so a
// run logs one manual completion at most.
void TutorialStep::CompleteManually() {
  if (_stepData->isAutoProceed) return;
  if (_manual) {
    if (_manual->IsCompleted()) return;
    TutorialService::Logger().Log("Step manually completed: " + _stepData->UniqueId());
    _manual->TrySetResult();
  } else if (_running && !_completionAsked) {
    TutorialService::Logger().Log("Step manually completed: " + _stepData->UniqueId());
    _completionAsked = true;
  }
}

void TutorialStep::Cancel() {
  if (_manual && !_manual->IsCompleted()) _manual->TrySetCanceled();
}

// ---- checkpoint ----

TutorialCheckpoint::TutorialCheckpoint(data::TutorialCheckpointData* data, StepLists steps, int* selected)
    : _data(data), _steps(std::move(steps)), _selected(selected) {}

// The second write goes to the service's shared index, which is what the next saved checkpoint
// stores.
void TutorialCheckpoint::SetCurrentIndex(int index) {
  _currentConditionIndex = index;
  *_selected = index;
}

void TutorialCheckpoint::CompleteCurrentStep() {
  if (_currentStep) _currentStep->CompleteManually();
}

// Searches the lists of all conditions, so a step is found even when its condition is not the
// selected one.
data::TutorialStepData* TutorialCheckpoint::GetStepData(const std::string& stepUniqueId) const {
  for (const auto& [index, list] : _steps)
    for (const auto& step : list)
      if (step->StepData()->UniqueId() == stepUniqueId) return step->StepData();
  return nullptr;
}

engine::Task<> TutorialCheckpoint::StartCheckpointAsync() {
  const std::string id = _data->UniqueId();
  TutorialService::Logger().Log("Start checkpoint: " + id);
  OnCheckpointStarted.Invoke();
  TutorialCheckpointEventListener::Get().InvokeStart(id);
  auto it = _steps.find(_currentConditionIndex);
  // Keys run from 0 to the number of lists minus one. A saved index outside that range, or a
  // checkpoint without lists, therefore fails here, after the start listeners were told. With
  // index 2, the third list runs and the others are skipped.
  if (it == _steps.end())
    throw engine::KeyNotFoundError("Checkpoint " + id + " has no steps for condition " +
                                   std::to_string(_currentConditionIndex));
  for (const auto& step : it->second) {
    // Set before the await so that a logic ending its own step is matched by CompleteStep. It
    // keeps pointing at the last step afterwards, which then ignores completions because it no
    // longer runs.
    _currentStep = step.get();
    co_await step->StartStepAsync();
  }
  TutorialService::Logger().Log("Stop checkpoint: " + id);
  OnCheckpointCompleted.Invoke();
  TutorialCheckpointEventListener::Get().InvokeComplete(id);
}

// ---- service ----

TutorialService::TutorialService()
    : TutorialService(data::TutorialContainer::Instance(),
                      foundation::localdata::Storage::GetData<data::TutorialLocalData>()) {}

TutorialService::TutorialService(data::TutorialContainer* container, data::TutorialLocalData& record)
    : _record(&record) {
  Build(container);
  Logger().Log("Tutorial Service Initialized");
}

// Visits the steps of all tutorials, since Cancel does nothing on a step without an open wait. The
// waiting run may unwind inside this call.
void TutorialService::Dispose() {
  for (const auto& tutorial : _ordered)
    for (const auto& checkpoint : tutorial->Checkpoints)
      for (const auto& [index, steps] : checkpoint->Steps())
        for (const auto& step : steps) step->Cancel();
}

void TutorialService::Build(data::TutorialContainer* container) {
  if (!container) return;
  for (const auto& [id, tutorialData] : container->GetTutorialData()) {
    // The first tutorial built under an id wins; later ones with that id are ignored.
    if (!tutorialData || _tutorials.count(id)) continue;
    const auto* entry = _record->GetSaveData(id);
    // The saved checkpoint is a zero-based index: with 3 checkpoints, a saved 2 means completed,
    // while a saved 1 leaves index 2 to run.
    const int count = static_cast<int>(tutorialData->checkpoints.size());
    // The saved completed flag counts as well as the checkpoint reached, so a tutorial marked
    // completed is never run again (the start-up's "all completed" test reads the same flag).
    const bool completed = entry && (entry->isCompleted || entry->lastPlayedCheckpoint >= count - 1);
    auto tutorial = std::make_unique<Tutorial>();
    tutorial->TutorialId = id;
    tutorial->TutorialData = tutorialData;
    tutorial->IsCompleted = completed;
    for (std::size_t c = 0; c < tutorialData->checkpoints.size(); ++c) {
      data::TutorialCheckpointData* cp = tutorialData->checkpoints[c].get();
      cp->LastCheckpoint = c + 1 == tutorialData->checkpoints.size();
      cp->IsConditional = cp->stepDataList.size() > 1;
      cp->SetTutorialData(tutorialData);
      TutorialCheckpoint::StepLists lists;
      for (std::size_t i = 0; i < cp->stepDataList.size(); ++i) {
        // Creates the entry even when the list has no steps, so that condition completes at once
        // instead of failing the lookup in StartCheckpointAsync.
        auto& list = lists[static_cast<int>(i)];
        for (const auto& step : cp->stepDataList[i].steps) {
          // These back links must be set before a step runs: StartStepAsync goes through the
          // tutorial link to choose between an error and a warning for a missing logic.
          step->SetParentCheckpoint(cp);
          step->SetTutorialData(tutorialData);
          list.push_back(std::make_unique<TutorialStep>(step.get()));
        }
      }
      tutorial->Checkpoints.push_back(
          std::make_unique<TutorialCheckpoint>(cp, std::move(lists), &_selectedConditionIndex));
    }
    if (!completed && entry && entry->lastPlayedCheckpoint >= 0) {
      // The saved condition belongs to the checkpoint after the saved one. Saved checkpoint 0 with
      // condition 2 gives resume 1, and the second checkpoint gets index 2, or 0 if it has a
      // single list.
      const std::size_t resume = static_cast<std::size_t>(entry->lastPlayedCheckpoint) + 1;
      if (resume < tutorial->Checkpoints.size()) {
        TutorialCheckpoint& cp = *tutorial->Checkpoints[resume];
        cp.SetCurrentIndex(cp.CheckpointData()->IsConditional ? entry->checkpointSelectedConditionIndex : 0);
      }
    }
    // The map points at the heap object, so the pointer stays valid when ownership moves into
    // _ordered.
    _tutorials[id] = tutorial.get();
    _ordered.push_back(std::move(tutorial));
  }
}

// Throws for an unknown id, whereas GetTutorialData and GetStepData return null. Inside
// StartTutorialAsync the throw becomes a faulted task.
Tutorial& TutorialService::Find(const std::string& tutorialId) const {
  auto it = _tutorials.find(tutorialId);
  if (it == _tutorials.end()) throw engine::KeyNotFoundError("No tutorial with id " + tutorialId);
  return *it->second;
}

bool TutorialService::IsCompleted(const std::string& tutorialId) const { return Find(tutorialId).IsCompleted; }

// Covers the lists of conditions that were not chosen too, so a logic's Dispose must cope with
// never having been executed, and with being called again when a completed tutorial is started
// once more.
void TutorialService::DisposeLogics(const Tutorial& tutorial) {
  for (const auto& cp : tutorial.TutorialData->checkpoints)
    for (const auto& list : cp->stepDataList)
      for (const auto& step : list.steps)
        if (auto* logic = dynamic_cast<ITutorialStepLogicRun*>(step->StepLogic.get())) logic->Dispose();
}

// The id is taken by value because the coroutine uses it after suspending, when a caller's string
// could be gone.
engine::Task<> TutorialService::StartTutorialAsync(std::string tutorialId) {
  Tutorial& tutorial = Find(tutorialId);
  if (tutorial.IsCompleted) {
    DisposeLogics(tutorial);
    Logger().Log("Tutorial " + tutorialId + " already completed");
    co_return;
  }
  _currentTutorial = &tutorial;
  const auto* entry = _record->GetSaveData(tutorialId);
  // No saved entry starts at 0; a saved checkpoint 0 starts at 1.
  const int first = entry ? entry->lastPlayedCheckpoint + 1 : 0;
  _currentCheckpoint = tutorial.Checkpoints.empty() ? nullptr : tutorial.Checkpoints.front().get();
  // The index saved with this tutorial's progress is its own: what another tutorial chose
  // last must not be saved here.
  _selectedConditionIndex = 0;
  if (first >= 0 && static_cast<std::size_t>(first) < tutorial.Checkpoints.size())
    _selectedConditionIndex = tutorial.Checkpoints[static_cast<std::size_t>(first)]->CurrentConditionIndex();
  TutorialEventListener::Get().InvokeStart(tutorialId);
  Logger().Log("Tutorial " + tutorialId + " Started!");
  for (int i = std::max(first, 0); i < static_cast<int>(tutorial.Checkpoints.size()); ++i) {
    TutorialCheckpoint& cp = *tutorial.Checkpoints[static_cast<std::size_t>(i)];
    _currentCheckpoint = &cp;
    co_await cp.StartCheckpointAsync();
    // Runs after the checkpoint's steps, so an index they set on a later checkpoint is the one
    // stored. A checkpoint that is not saveable is played again if the run ends before the next
    // save.
    if (cp.CheckpointData()->isSaveablePoint) _record->SaveCheckpoint(tutorialId, i, _selectedConditionIndex);
  }
  DisposeLogics(tutorial);
  Logger().Log("Tutorial " + tutorialId + " Completed!");
  if (auto& hub = Hub(_analytics)) {
    services::analytics::EventParameters p;
    p.emplace_back("tutorial_id", services::analytics::AnalyticsEventParameter::FromString(tutorialId));
    hub->ReportEvent("tutorial_completed", std::move(p));
  }
  // The record and the flag are set before the listeners are told, so a listener that asks
  // IsCompleted gets true.
  _record->MarkCompleted(tutorialId);
  tutorial.IsCompleted = true;
  TutorialEventListener::Get().InvokeComplete(tutorialId);
}

// True means the given step is the running one, not that the call changed anything: an
// auto-proceed step also returns true but ignores the request.
bool TutorialService::CompleteStep(const data::TutorialStepData* stepData) {
  TutorialStep* step = CurrentStep();
  if (!step || !step->IsRunning() || step->StepData() != stepData) return false;
  step->CompleteManually();
  return true;
}

data::TutorialData* TutorialService::GetTutorialData(const std::string& tutorialId) const {
  auto it = _tutorials.find(tutorialId);
  return it == _tutorials.end() ? nullptr : it->second->TutorialData;
}

data::TutorialStepData* TutorialService::GetStepData(const std::string& tutorialId,
                                                     const std::string& stepUniqueId) const {
  // Scene objects ask for their steps whatever the content holds: an unknown tutorial has none.
  auto it = _tutorials.find(tutorialId);
  if (it == _tutorials.end()) return nullptr;
  for (const auto& cp : it->second->Checkpoints)
    if (auto* step = cp->GetStepData(stepUniqueId)) return step;
  return nullptr;
}

data::TutorialCheckpointData* TutorialService::GetCheckpointData(const std::string& tutorialId,
                                                                 const std::string& checkpointUniqueId) const {
  auto* cp = GetCheckpoint(tutorialId, checkpointUniqueId);
  return cp ? cp->CheckpointData() : nullptr;
}

// An unknown tutorial throws through Find, while an unknown checkpoint gives null;
// GetCheckpointData behaves the same way.
TutorialCheckpoint* TutorialService::GetCheckpoint(const std::string& tutorialId,
                                                   const std::string& checkpointUniqueId) const {
  for (const auto& cp : Find(tutorialId).Checkpoints)
    if (cp->CheckpointData()->UniqueId() == checkpointUniqueId) return cp.get();
  return nullptr;
}

}  // namespace tutorial::runtime
