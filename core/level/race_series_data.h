#pragma once
#include <string>
#include <vector>

#include "core/level/level_data.h"
#include "engine/core/type_name.h"
#include "foundation/containers/data_container.h"
#include "foundation/loader/loadable_asset_reference.h"

namespace core::level {

class RaceSeriesData;

// The race series by address, with the progression, tutorial and loop series. One instance, the
// built-in resource "RaceSeriesDataContainer"; a series' position in the list is its index.
class RaceSeriesDataContainer
    : public foundation::containers::DataContainerBaseSOAddressable<RaceSeriesDataContainer, RaceSeriesData> {
  using Base = foundation::containers::DataContainerBaseSOAddressable<RaceSeriesDataContainer, RaceSeriesData>;

 public:
  // Added to a level's number once the player has finished the progression at least once.
  int loopStartLevelIndex = 62;
  foundation::loader::LoadableAssetReference<RaceSeriesData> loopRaceSeriesDataAsset;
  foundation::loader::LoadableAssetReference<RaceSeriesData> progressionRaceSeriesDataAsset;
  foundation::loader::LoadableAssetReference<RaceSeriesData> tutorialRaceSeriesDataAsset;

  template <class V>
  void VisitFields(V& v) {
    Base::VisitFields(v);
    v("loopStartLevelIndex", loopStartLevelIndex);
    v("loopRaceSeriesDataAsset", loopRaceSeriesDataAsset);
    v("progressionRaceSeriesDataAsset", progressionRaceSeriesDataAsset);
    v("tutorialRaceSeriesDataAsset", tutorialRaceSeriesDataAsset);
  }
};

// A race series: a name and its levels by address; a level's position is its level index.
class RaceSeriesData
    : public foundation::containers::DataContainerItemBaseSOAddressable<RaceSeriesDataContainer, RaceSeriesData> {
 public:
  std::string seriesName;
  std::vector<foundation::loader::LoadableAssetReference<LevelData>> levels;

  // levelIndex + 1 when the series has that level, else -1.
  [[nodiscard]] int GetNextLevelIndex(int levelIndex) const {
    const long long next = static_cast<long long>(levelIndex) + 1;
    return next >= 0 && next < static_cast<long long>(levels.size()) ? static_cast<int>(next) : -1;
  }

  template <class V>
  void VisitFields(V& v) {
    v("seriesName", seriesName);
    v("levels", levels);
  }
};

}  // namespace core::level

ENGINE_TYPE_NAME(core::level::RaceSeriesData, "Core.Level.RaceSeriesData");
ENGINE_TYPE_NAME(core::level::RaceSeriesDataContainer, "Core.Level.RaceSeriesDataContainer");
