#pragma once
#include "race/contracts/race_level.h"
#include "race/contracts/race_services.h"

namespace core::level {
class LevelData;
}
namespace core::economy {
class PrototypeGameEconomyData;
}

namespace race::wiring {

// The race's view of a level's content.
[[nodiscard]] contracts::RaceLevelData ToRaceLevelData(const core::level::LevelData& level);
// The economy sheet's reward numbers.
[[nodiscard]] contracts::RaceEconomyData ToRaceEconomy(const core::economy::PrototypeGameEconomyData& economy);

// The saved records the race reads and writes, through the records' shared store.
class SavedRecordsForRace : public contracts::IRaceRecords {
 public:
  void AddCoins(int amount) override;
  [[nodiscard]] int LevelLoopCount() const override;
  [[nodiscard]] int TotalCompletedLevelBeforeLoop() const override;
  void AddLoop(int completedLevels) override;
  void SetMaxLevel(const std::string& seriesName, int seriesIndex, int levelIndex) override;
  [[nodiscard]] std::string ControllerTypeName() const override;
  [[nodiscard]] bool EnableAssist() const override;
  [[nodiscard]] std::string LastSelectedVehicleId() const override;
  [[nodiscard]] float SoundVolume() const override;
};

}  // namespace race::wiring
