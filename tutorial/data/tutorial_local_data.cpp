/*
 * Keeps one progress entry per tutorial id and saves after each change. SaveCheckpoint and
 * MarkCompleted both go through Entry, which finds the id's entry or appends a fresh one, so
 * callers need not create entries first.
 */
#include "tutorial/data/tutorial_local_data.h"

namespace tutorial::data {

void TutorialLocalData::SetDefaultData(TutorialLocalData& data) {
  data.TutorialSaveDataModel.clear();
  for (const char* id : {"NewUserOpening", "ControllerSelection", "OvertakeExplanation"}) {
    // The qualified name is needed because the member TutorialSaveDataModel hides the type of the
    // same name.
    tutorial::data::TutorialSaveDataModel entry;
    entry.tutorialId = id;
    data.TutorialSaveDataModel.push_back(entry);
  }
}

tutorial::data::TutorialSaveDataModel* TutorialLocalData::GetSaveData(const std::string& tutorialId) {
  for (auto& entry : TutorialSaveDataModel)
    if (entry.tutorialId == tutorialId) return &entry;
  return nullptr;
}

// The reference points into the vector, so a later append can invalidate it; callers use it at
// once.
tutorial::data::TutorialSaveDataModel& TutorialLocalData::Entry(const std::string& tutorialId) {
  if (auto* found = GetSaveData(tutorialId)) return *found;
  tutorial::data::TutorialSaveDataModel entry;
  entry.tutorialId = tutorialId;
  TutorialSaveDataModel.push_back(entry);
  return TutorialSaveDataModel.back();
}

void TutorialLocalData::SaveCheckpoint(const std::string& tutorialId, int checkpointIndex, int conditionIndex) {
  auto& entry = Entry(tutorialId);
  entry.lastPlayedCheckpoint = checkpointIndex;
  entry.checkpointSelectedConditionIndex = conditionIndex;
  SaveData(true);
}

void TutorialLocalData::MarkCompleted(const std::string& tutorialId) {
  Entry(tutorialId).isCompleted = true;
  SaveData(true);
}

// Searches by itself because GetSaveData is not const. Where an id is repeated, the first entry
// decides.
bool TutorialLocalData::AreAllCompleted(const std::vector<std::string>& tutorialIds) const {
  for (const std::string& id : tutorialIds) {
    const tutorial::data::TutorialSaveDataModel* found = nullptr;
    for (const auto& entry : TutorialSaveDataModel)
      if (entry.tutorialId == id) {
        found = &entry;
        break;
      }
    if (!found || !found->isCompleted) return false;
  }
  return true;
}

}  // namespace tutorial::data
