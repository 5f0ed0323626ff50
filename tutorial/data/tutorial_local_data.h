#pragma once
#include <string>
#include <vector>

#include "engine/core/type_name.h"
#include "foundation/localdata/local_data_base.h"

namespace tutorial::data {

// The saved progress of one tutorial.
struct TutorialSaveDataModel {
  std::string tutorialId;
  int lastPlayedCheckpoint = -1;  // index of the last checkpoint saved; -1 for none
  int checkpointSelectedConditionIndex = 0;
  bool isCompleted = false;
  template <class V>
  void VisitFields(V& v) {
    v("tutorialId", tutorialId);
    v("lastPlayedCheckpoint", lastPlayedCheckpoint);
    v("checkpointSelectedConditionIndex", checkpointSelectedConditionIndex);
    v("isCompleted", isCompleted);
  }
};

// The tutorials' saved progress, in the plain preferences store.
class TutorialLocalData : public foundation::localdata::LocalDataBase<TutorialLocalData> {
 public:
  std::vector<tutorial::data::TutorialSaveDataModel> TutorialSaveDataModel;

  [[nodiscard]] std::string PrefsKey() const override { return "TutorialLocalData"; }
  [[nodiscard]] bool Encrypt() const override { return false; }
  // The three start tutorials, not started.
  void SetDefaultData(TutorialLocalData& data) override;

  // The first entry of the id, or none.
  [[nodiscard]] tutorial::data::TutorialSaveDataModel* GetSaveData(const std::string& tutorialId);
  // Stores the checkpoint reached (appending an entry when the id has none) and saves.
  void SaveCheckpoint(const std::string& tutorialId, int checkpointIndex, int conditionIndex);
  // Marks the tutorial completed (appending an entry when the id has none) and saves.
  void MarkCompleted(const std::string& tutorialId);
  // True when every listed tutorial is completed; stops at the first that is not.
  [[nodiscard]] bool AreAllCompleted(const std::vector<std::string>& tutorialIds) const;

  template <class V>
  void VisitFields(V& v) {
    v("TutorialSaveDataModel", TutorialSaveDataModel);
  }

 private:
  tutorial::data::TutorialSaveDataModel& Entry(const std::string& tutorialId);
};

}  // namespace tutorial::data

ENGINE_TYPE_NAME(tutorial::data::TutorialLocalData, "Tutorial.Data.TutorialLocalData");
