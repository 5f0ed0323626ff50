/*
 * Preloads race series and then the levels they list, in two stages, because the level references
 * are known only once the series assets have arrived. Each stage gathers its loads, awaits them as
 * a group and logs the time taken. Both stages share one load-parameter object that selects
 * release by reference count. Standard exceptions end in the log, so a caller can start the task
 * without awaiting it.
 */
#include "core/level/level_data_cache.h"

#include <chrono>
#include <exception>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "core/level/race_series_data.h"
#include "engine/core/log.h"
#include "engine/tasks/when_all.h"
#include "foundation/loader/addressable_loader.h"
#include "foundation/loader/asset_load_params.h"

namespace core::level {

using foundation::loader::AddressableLoader;
using foundation::loader::AssetLoadParams;
using foundation::loader::AssetReleaseMethodType;
using foundation::loader::LoadResponse;

namespace {
// Keeps fractions, such as 1.5 ms, and uses the steady clock so that a change of the system time
// cannot distort the result.
double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

engine::Task<> LevelDataCache::CacheAsync() {
  try {
    auto start = std::chrono::steady_clock::now();
    auto params = std::make_shared<AssetLoadParams>(AssetReleaseMethodType::ByReferenceCount);
    std::vector<engine::Task<LoadResponse<RaceSeriesData>>> seriesLoads;
    // Without a container no series is gathered, and so no levels either.
    if (RaceSeriesDataContainer* container = RaceSeriesDataContainer::Instance()) {
      const auto& list = container->DataList();
      for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].RuntimeKeyIsValid()) continue;
        seriesLoads.push_back(AddressableLoader::TryGetOrLoadAssetWithPredicate<RaceSeriesData>(&list[i], params));
        if (i != 0) break;
      }
    }
    std::vector<LoadResponse<RaceSeriesData>> series = co_await engine::WhenAll(std::move(seriesLoads));
    engine::Debug::Log(fmt::format("All race series cached in {0} ms", MillisecondsSince(start)));

    // Restarted so that the second log line covers the levels alone.
    start = std::chrono::steady_clock::now();
    std::vector<engine::Task<LoadResponse<LevelData>>> levelLoads;
    for (const auto& response : series) {
      // A series that failed to load is passed over, and the levels of the others are still
      // cached.
      if (!response.IsSuccess() || !response.Result()) continue;
      // Must iterate by reference: the address of each element is handed to the loader, and a loop
      // copy would be gone after its turn.
      for (const auto& level : response.Result()->levels)
        if (level.RuntimeKeyIsValid())
          levelLoads.push_back(AddressableLoader::TryGetOrLoadAssetWithPredicate<LevelData>(&level, params));
    }
    // The responses are not read; waiting here makes the time logged next cover the loads.
    co_await engine::WhenAll(std::move(levelLoads));
    engine::Debug::Log(fmt::format("All level data cached in {0} ms", MillisecondsSince(start)));
  } catch (const std::exception& e) {
    engine::Debug::LogError(engine::LogTag{"LevelDataCache"}, std::string() + e.what());
  }
}

}  // namespace core::level
