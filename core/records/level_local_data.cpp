#include "core/records/level_local_data.h"

#include <memory>

#include "core/level/race_series_data.h"
#include "core/records/record_services.h"
#include "engine/core/log.h"
#include "engine/tasks/task.h"
#include "foundation/loader/asset_load_params.h"

namespace core::records {

using core::level::RaceSeriesData;
using core::level::RaceSeriesDataContainer;

void LevelLocalData::SetMaxLevel(const std::string& seriesName, int seriesIndex, int levelIndex) {
  currentSeriesName = seriesName;
  currentSeriesIndex = seriesIndex;
  currentLevelIndex = levelIndex;
  ReportUserProperty("max_level", std::to_string(levelIndex));
  SaveData(true);
}

namespace {
// Fills in the series name when the progression series has loaded. It only fills a name that
// is still missing and keeps the player's position: by then the player may have moved on.
engine::Task<> FillSeriesName(const foundation::loader::LoadableAssetReference<RaceSeriesData>* reference,
                              LevelLocalData* record, std::weak_ptr<bool> alive) {
  auto params = std::make_shared<foundation::loader::AssetLoadParams>();
  auto response = co_await reference->LoadAssetAsync(params);
  if (!response.IsSuccess() || !response.Result()) {
    engine::Debug::LogError("Could not load default race series");
    co_return;
  }
  if (alive.expired() || !record->currentSeriesName.empty()) co_return;
  record->currentSeriesName = response.Result()->seriesName;
  // Saved at once, so the store never keeps the record without its series' name.
  record->SaveData(false);
}
}  // namespace

void LevelLocalData::SetDefaultData(LevelLocalData& data) {
  data.currentSeriesIndex = 0;
  data.currentLevelIndex = 0;
  data.levelLoopCount = 0;
  data.totalCompletedLevelBeforeLoop = 0;
  RaceSeriesDataContainer* container = RaceSeriesDataContainer::Instance();
  if (!container || !container->progressionRaceSeriesDataAsset.RuntimeKeyIsValid()) {
    engine::Debug::LogError("Could not find race series data");
    return;
  }
  FillSeriesName(&container->progressionRaceSeriesDataAsset, &data, data._alive).Forget();
}

}  // namespace core::records
