#pragma once
#include <string>
#include <vector>

#include "engine/tasks/task.h"

namespace core::level {
class LevelData;
class RaceSeriesData;
}  // namespace core::level

namespace app::racerun {

// One playable level of the content's race series, found by its id (the level's name).
struct RaceLevelEntry {
  std::string id;
  int seriesIndex = 0;
  int levelIndex = 0;
  core::level::LevelData* level = nullptr;
  core::level::RaceSeriesData* series = nullptr;
};

// Every level of every race series, in series order then level order. A series or level that
// fails to load is logged and left out. The loaded assets stay for the run.
engine::Task<std::vector<RaceLevelEntry>> LoadRaceLevels();

// "<id> <RaceType name>", one level a line.
[[nodiscard]] std::string RaceListText(const std::vector<RaceLevelEntry>& levels);

// The entry of that id, or null.
[[nodiscard]] const RaceLevelEntry* FindRaceLevel(const std::vector<RaceLevelEntry>& levels, const std::string& id);

}  // namespace app::racerun
