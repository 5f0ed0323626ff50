#include "core/level/runtime/level_start_context.h"

#include "core/records/level_local_data.h"
#include "engine/core/world.h"
#include "foundation/loader/asset_load_params.h"
#include "foundation/loader/provided_asset.h"
#include "foundation/localdata/storage.h"

namespace core::level {

namespace {
void ReleaseResponse(const foundation::loader::LoadResponse<traffic::roads::RoadData>& response) {
  if (response.IsSuccess() && response.Result() && response.ProvidedAssetHandle())
    response.ProvidedAssetHandle()->Release();
}
}  // namespace

engine::Task<> LevelStartContext::LoadRoadDataAsync() {
  if (!levelData) co_return;
  if (levelData->roadDataField.roadData.RuntimeKeyIsValid()) {
    auto response = co_await levelData->roadDataField.roadData.LoadAssetAsync(
        std::make_shared<foundation::loader::AssetLoadParams>());
    if (response.IsSuccess()) mainRoadData = response;
  }
  const auto& roads = levelData->trafficSystemLevelData.trafficRoads;
  for (const auto& road : roads) {
    if (!road || !road->trafficRoadDataField.roadData.RuntimeKeyIsValid()) continue;
    auto response = co_await road->trafficRoadDataField.roadData.LoadAssetAsync(
        std::make_shared<foundation::loader::AssetLoadParams>());
    if (!trafficRoadData) trafficRoadData.emplace();
    // A failed road keeps its place as a failed response: the others keep their positions.
    trafficRoadData->push_back(
        response.IsSuccess() ? response : foundation::loader::LoadResponse<traffic::roads::RoadData>::Failure());
  }
}

void LevelStartContext::ReleaseAssets() {
  ReleaseResponse(mainRoadData);
  mainRoadData = {};
  if (trafficRoadData)
    for (const auto& r : *trafficRoadData) ReleaseResponse(r);
  // A reload of the same level loads its traffic roads again: the released ones must not stay
  // listed in front of them.
  trafficRoadData.reset();
}

int LevelStartContext::GetDisplayedLevelNumber() const {
  const auto& record = foundation::localdata::Storage::GetData<records::LevelLocalData>();
  return record.totalCompletedLevelBeforeLoop + levelIndex + 1;
}

}  // namespace core::level
