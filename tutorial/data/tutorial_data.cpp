/*
 * Builds the dotted ids of steps and checkpoints, links a loaded tutorial's parts to each other,
 * and looks tutorials up by id. LinkRuntimeData drives the linking: it walks the checkpoints and
 * their steps, writing flags, parents and ids. Ids are cached, so after a change to any id they
 * are made of, they stay stale until SetTutorialData runs again.
 */
#include "tutorial/data/tutorial_data.h"

#include "engine/core/errors.h"

namespace tutorial::data {

using vehicle::inputtypes::ControllerType;

// A missing tutorial or checkpoint leaves its part empty but keeps the dots, so an unlinked step
// "1.1" gives "..1.1".
std::string TutorialStepData::BuildUniqueId() const {
  const std::string tutorial = _tutorialData ? _tutorialData->tutorialId : std::string();
  const std::string checkpoint = _parentCheckpoint ? _parentCheckpoint->checkpointId : std::string();
  return tutorial + "." + checkpoint + "." + stepId;
}

const std::string& TutorialStepData::UniqueId() {
  // A built id holds at least its dots, so an empty string can stand for "not built yet".
  if (_uniqueId.empty()) _uniqueId = BuildUniqueId();
  return _uniqueId;
}

void TutorialStepData::SetTutorialData(TutorialData* tutorial) {
  _tutorialData = tutorial;
  _uniqueId = BuildUniqueId();
}

std::string TutorialCheckpointData::BuildUniqueId() const {
  return (_tutorialData ? _tutorialData->tutorialId : std::string()) + "." + checkpointId;
}

const std::string& TutorialCheckpointData::UniqueId() {
  if (_uniqueId.empty()) _uniqueId = BuildUniqueId();
  return _uniqueId;
}

void TutorialCheckpointData::SetTutorialData(TutorialData* tutorial) {
  _tutorialData = tutorial;
  _uniqueId = BuildUniqueId();
}

void TutorialData::LinkRuntimeData() {
  for (const auto& checkpoint : checkpoints) {
    if (!checkpoint) continue;
    // Compared by address and written for each checkpoint, so linking again after appending one
    // clears the flag on the former last.
    checkpoint->LastCheckpoint = checkpoint.get() == checkpoints.back().get();
    // One list leaves nothing to choose between; two or more need a condition index.
    checkpoint->IsConditional = checkpoint->stepDataList.size() > 1;
    checkpoint->SetTutorialData(this);
    for (auto& list : checkpoint->stepDataList)
      for (auto& step : list.steps) {
        if (!step) continue;
        // The parent must come first: SetTutorialData builds the step's id at once and reads the
        // checkpoint id through the parent.
        step->SetParentCheckpoint(checkpoint.get());
        step->SetTutorialData(this);
      }
  }
}

// The returned pointers are borrowed from the container's list.
std::vector<std::pair<std::string, TutorialData*>> TutorialContainer::GetTutorialData() const {
  std::vector<std::pair<std::string, TutorialData*>> out;
  for (const auto& tutorial : DataList()) {
    if (!tutorial) continue;
    bool seen = false;
    // A linear search instead of a map keeps the stored order; for ids A, B, A the result is the
    // first A, then B.
    for (const auto& [id, data] : out) seen = seen || id == tutorial->tutorialId;
    if (!seen) out.emplace_back(tutorial->tutorialId, tutorial.get());
  }
  return out;
}

TutorialData* TutorialContainer::Find(std::string_view tutorialId) const {
  for (const auto& tutorial : DataList())
    if (tutorial && tutorial->tutorialId == tutorialId) return tutorial.get();
  return nullptr;
}

int ControllerConditionIndex(ControllerType type) {
  switch (type) {
    case ControllerType::AutoGasArrows: return kAutoGasArrowCondition;
    case ControllerType::AutoGasArrows2: return kAutoGasArrow2Condition;
    case ControllerType::AutoGasArrows3: return kAutoGasArrow3Condition;
    case ControllerType::AutoGasSwerve: return kAutoGasSwerveCondition;
    case ControllerType::ManualArrows: return kManualArrowCondition;
    // These five schemes share index 5, the list without steps.
    case ControllerType::AutoGasGyro2:
    case ControllerType::ManualGyro2:
    case ControllerType::SliderArrows:
    case ControllerType::SliderGyro:
    case ControllerType::ManualSwerve: return kNoExplanationCondition;
  }
  // Reached when the value matches no case, as with a number cast to the enum.
  throw engine::ArgumentError("ControllerConditionIndex: " + std::to_string(static_cast<int>(type)) +
                              " names no controller type");
}

}  // namespace tutorial::data
