/*
 * Walks the race series container, loads each series and its levels one after another, and turns
 * them into a flat list that can be printed or searched by id. A missing container or assets that
 * fail to load leave the list shorter or empty, so callers have to handle an empty one.
 */
#include "app/racerun/race_levels.h"

#include <memory>

#include "core/level/level_data.h"
#include "core/level/race_series_data.h"
#include "engine/core/log.h"
#include "foundation/loader/asset_load_params.h"
#include "race/contracts/race_type.h"

namespace app::racerun {

engine::Task<std::vector<RaceLevelEntry>> LoadRaceLevels() {
  std::vector<RaceLevelEntry> entries;
  auto* container = core::level::RaceSeriesDataContainer::Instance();
  if (!container) {
    engine::Debug::LogError("RaceRun:: the race series container is missing");
    co_return entries;
  }
  auto params = std::make_shared<foundation::loader::AssetLoadParams>(
      foundation::loader::AssetReleaseMethodType::ByReferenceCount);
  const auto& list = container->DataList();
  for (std::size_t s = 0; s < list.size(); ++s) {
    // Skipping leaves the numbering alone: if series 1 is left out, the next entries still carry
    // series index 2.
    if (!list[s].RuntimeKeyIsValid()) continue;
    auto seriesResponse = co_await list[s].LoadAssetAsync(params);
    core::level::RaceSeriesData* series = seriesResponse.Result();
    if (!series) {
      engine::Debug::LogError("RaceRun:: race series " + std::to_string(s) + " did not load");
      continue;
    }
    for (std::size_t l = 0; l < series->levels.size(); ++l) {
      if (!series->levels[l].RuntimeKeyIsValid()) continue;
      auto levelResponse = co_await series->levels[l].LoadAssetAsync(params);
      core::level::LevelData* level = levelResponse.Result();
      if (!level) {
        engine::Debug::LogError("RaceRun:: level " + std::to_string(l) + " of " + series->seriesName + " did not load");
        continue;
      }
      // A level with an empty level name goes by its asset's name instead.
      entries.push_back({level->levelName.empty() ? level->Name() : level->levelName, static_cast<int>(s),
                         static_cast<int>(l), level, series});
    }
  }
  co_return entries;
}

std::string RaceListText(const std::vector<RaceLevelEntry>& levels) {
  std::string text;
  for (const auto& e : levels) text += e.id + " " + core::level::RaceTypeName(e.level->raceData.raceType) + "\n";
  return text;
}

// The first match wins, as ids are not checked for duplicates. The pointer leads into the given
// vector, so the vector must outlive it and stay unchanged.
const RaceLevelEntry* FindRaceLevel(const std::vector<RaceLevelEntry>& levels, const std::string& id) {
  for (const auto& e : levels)
    if (e.id == id) return &e;
  return nullptr;
}

}  // namespace app::racerun
