/*
 * Turns a position in the race series list into a start context by loading the series, then the
 * level, then choosing the car. The public creators differ in where the position comes from and in
 * the progression mark they set; all of them go through CreateLevelFromIndex, which makes the
 * range and load checks. Errors are thrown inside the coroutines, so a caller meets them through
 * the task. Saved records are read here and not changed.
 */
#include "core/level/runtime/level_creation_service.h"

#include "core/records/level_local_data.h"
#include "core/records/user_data.h"
#include "core/vehicles/vehicle_data_container.h"
#include <stdexcept>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "foundation/loader/asset_load_params.h"
#include "foundation/localdata/storage.h"

namespace core::level {

namespace {

std::shared_ptr<foundation::loader::AssetLoadParams> ByReferenceCount() {
  auto params = std::make_shared<foundation::loader::AssetLoadParams>();
  params->methodType = foundation::loader::AssetReleaseMethodType::ByReferenceCount;
  return params;
}

// Compares asset GUIDs, because the container's named reference and its list entry are separate
// objects. The first match wins; a missing container, an invalid key or no match gives -1.
int IndexOf(const foundation::loader::LoadableAssetReference<RaceSeriesData>& wanted) {
  RaceSeriesDataContainer* container = RaceSeriesDataContainer::Instance();
  if (!container || !wanted.RuntimeKeyIsValid()) return -1;
  const auto& list = container->DataList();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].AssetGUID() == wanted.AssetGUID()) return static_cast<int>(i);
  return -1;
}

// The player's car; a saved car the catalogue no longer has falls back to the first car.
std::string ChosenVehicleId(const std::string& saved) {
  auto* catalogue = vehicles::VehicleDataContainer::Instance();
  if (!catalogue) throw engine::InvalidOperationError("LevelCreationService: the car catalogue is missing");
  // Entries can be null, so both passes test for that before reading an id.
  for (const auto& config : catalogue->DataList())
    if (config && config->vehicleId == saved) return saved;
  for (const auto& config : catalogue->DataList()) {
    if (!config) continue;
    engine::Debug::LogWarning("LevelCreationService:: saved car '" + saved + "' is not in the catalogue; using " +
                              config->vehicleId);
    // Only the returned id changes. The saved selection stays as it was, so the warning comes back
    // at the next creation while the car is still absent.
    return config->vehicleId;
  }
  // Reached when the list has no entries or only null ones.
  throw engine::InvalidOperationError("LevelCreationService: the car catalogue is empty");
}

}  // namespace

int LevelCreationService::LoopSeriesIndex() {
  auto* c = RaceSeriesDataContainer::Instance();
  return c ? IndexOf(c->loopRaceSeriesDataAsset) : -1;
}

int LevelCreationService::TutorialSeriesIndex() {
  auto* c = RaceSeriesDataContainer::Instance();
  return c ? IndexOf(c->tutorialRaceSeriesDataAsset) : -1;
}

engine::Task<std::shared_ptr<LevelStartContext>> LevelCreationService::CreateLevelFromIndex(int seriesIndex,
                                                                                            int levelIndex) {
  // Held across both loads and read after them, when the car is chosen.
  auto& user = foundation::localdata::Storage::GetData<records::UserData>();
  RaceSeriesDataContainer* container = RaceSeriesDataContainer::Instance();
  if (!container) throw engine::InvalidOperationError("LevelCreationService: the race series container is missing");
  const auto& list = container->DataList();
  // The negative test also turns away the -1 that the series lookups return when there is no loop
  // or tutorial series.
  if (seriesIndex < 0 || static_cast<std::size_t>(seriesIndex) >= list.size())
    throw std::out_of_range("seriesIndex " + std::to_string(seriesIndex) + " is outside the series list");
  auto seriesResponse = co_await list[static_cast<std::size_t>(seriesIndex)].LoadAssetAsync(ByReferenceCount());
  RaceSeriesData* series = seriesResponse.Result();
  if (!series)
    throw engine::InvalidOperationError("LevelCreationService: race series " + std::to_string(seriesIndex) +
                                        " did not load");
  // This check has to wait for the load, since the level count is known only from the series
  // itself. A series of 9 levels accepts 0 to 8.
  if (levelIndex < 0 || static_cast<std::size_t>(levelIndex) >= series->levels.size())
    throw std::out_of_range("levelIndex " + std::to_string(levelIndex) + " is outside the series");
  auto levelResponse = co_await series->levels[static_cast<std::size_t>(levelIndex)].LoadAssetAsync(ByReferenceCount());
  // A context without its level would start nothing: the caller hears of it instead and keeps
  // the player where they are.
  if (!levelResponse.Result())
    throw engine::InvalidOperationError("LevelCreationService: level " + std::to_string(levelIndex) +
                                        " of race series " + std::to_string(seriesIndex) + " did not load");
  auto context = std::make_shared<LevelStartContext>();
  context->levelData = levelResponse.Result();
  context->raceSeriesData = series;
  context->levelIndex = levelIndex;
  context->seriesIndex = seriesIndex;
  // Choosing the car can still throw when the catalogue is missing or empty; the context is then
  // dropped and the task fails.
  context->ownedVehicleData = vehicles::OwnedVehicleData(ChosenVehicleId(user.lastSelectedVehicleId));
  co_return context;
}

engine::Task<std::shared_ptr<LevelStartContext>> LevelCreationService::CreateProgressionLevel() {
  auto& record = foundation::localdata::Storage::GetData<records::LevelLocalData>();
  auto context = co_await CreateLevelFromIndex(record.currentSeriesIndex, record.currentLevelIndex);
  // Set here because a new context starts as not progression.
  context->SetIsProgressionLevel(true);
  co_return context;
}

engine::Task<std::shared_ptr<LevelStartContext>> LevelCreationService::CreateDebugLevel(int seriesIndex,
                                                                                        int levelIndex) {
  auto context = co_await CreateLevelFromIndex(seriesIndex, levelIndex);
  context->SetIsProgressionLevel(false);
  co_return context;
}

engine::Task<std::shared_ptr<LevelStartContext>> LevelCreationService::CreateTutorialLevel(int levelIndex) {
  auto context = co_await CreateLevelFromIndex(TutorialSeriesIndex(), levelIndex);
  context->SetIsProgressionLevel(false);
  co_return context;
}

engine::Task<std::shared_ptr<LevelStartContext>> LevelCreationService::CreateFollowingLevel(
    std::shared_ptr<LevelStartContext> context) {
  if (!context) throw engine::ArgumentError("CreateFollowingLevel: the context is missing");
  // Kept for the next context, which is built unmarked and must carry on as the same kind of play.
  const bool progression = context->IsProgressionLevel();
  int seriesIndex = context->seriesIndex;
  // With 9 levels, index 3 gives 4, while index 8 gives -1. A context without a series also gives
  // -1 and goes to the loop.
  int levelIndex = context->raceSeriesData ? context->raceSeriesData->GetNextLevelIndex(context->levelIndex) : -1;
  if (levelIndex < 0) {
    // The end of the loop series lands here too, so it starts over at its own first level.
    seriesIndex = LoopSeriesIndex();
    levelIndex = 0;
    // Only the player's own progression counts loops; the race's end already advanced and saved
    // them for a won progression level. A tutorial or debug series finishing must not touch them.
  }
  auto next = co_await CreateLevelFromIndex(seriesIndex, levelIndex);
  next->SetIsProgressionLevel(progression);
  co_return next;
}

}  // namespace core::level
