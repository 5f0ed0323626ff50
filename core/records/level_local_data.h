#pragma once
#include <memory>
#include <string>

#include "engine/core/type_name.h"
#include "foundation/localdata/local_data_base.h"

namespace core::records {

// Where the player is in the race series.
class LevelLocalData : public foundation::localdata::LocalDataBase<LevelLocalData> {
 public:
  std::string currentSeriesName;
  int currentSeriesIndex = 0;
  int currentLevelIndex = 0;
  int levelLoopCount = 0;                 // completed loops of the level list
  int totalCompletedLevelBeforeLoop = 0;  // levels completed before the current loop began

  [[nodiscard]] std::string PrefsKey() const override { return "LevelLocalData"; }
  // Stores the position, reports "max_level" and saves.
  void SetMaxLevel(const std::string& seriesName, int seriesIndex, int levelIndex);
  // First run: position zero; the progression series' name arrives once its asset has loaded.
  void SetDefaultData(LevelLocalData& data) override;

  template <class V>
  void VisitFields(V& v) {
    v("currentSeriesName", currentSeriesName);
    v("currentSeriesIndex", currentSeriesIndex);
    v("currentLevelIndex", currentLevelIndex);
    v("levelLoopCount", levelLoopCount);
    v("totalCompletedLevelBeforeLoop", totalCompletedLevelBeforeLoop);
  }

 private:
  // Lets a late series load tell whether this record still exists.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace core::records

ENGINE_TYPE_NAME(core::records::LevelLocalData, "Core.Records.LevelLocalData");
