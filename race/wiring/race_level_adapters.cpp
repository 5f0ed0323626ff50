/*
 * Copies level content and economy numbers into the race's own structures, and lets the race reach
 * the saved records. The conversions work field by field and return new values.
 * SavedRecordsForRace keeps no state: each call fetches its record from Storage, so a read sees
 * the record as it is at that moment.
 */
#include "race/wiring/race_level_adapters.h"

#include "core/level/level_data.h"
#include "core/records/currency_data.h"
#include "core/records/level_local_data.h"
#include "core/records/local_settings_data.h"
#include "core/records/user_data.h"
#include "core/records/vehicle_control_data.h"
#include "core/economy/prototype_game_economy_data.h"
#include "foundation/localdata/storage.h"
#include "vehicle/inputtypes/controller_type.h"

namespace race::wiring {

using foundation::localdata::Storage;

namespace {
contracts::RacePoint ToPoint(const core::level::MapTransformData& t) {
  contracts::RacePoint p;
  p.position = t.position;
  p.rotation = t.rotation;
  p.scale = t.scale;
  p.laneIndex = t.laneIndex;
  p.waypointIndex = t.waypointIndex;
  return p;
}
}  // namespace

// A field added to the level content reaches the race only once it is copied here too.
contracts::RaceLevelData ToRaceLevelData(const core::level::LevelData& level) {
  contracts::RaceLevelData out;
  out.levelName = level.levelName;
  out.mainPlayerStartPosition = ToPoint(level.mainPlayerStartPosition);
  out.rainy = level.weatherConditions.rainy;
  const auto& race = level.raceData;
  auto& r = out.raceData;
  // Both enumerations carry the numbers level content stores.
  r.raceType = race.raceType;
  r.timeLimit = race.timeLimit;
  r.overtakeBonusSeconds = race.overtakeBonusSeconds;
  r.speedTrap = race.speedTrap;
  r.paceCooldown = race.paceCooldown;
  r.minimumSpeedLimit = race.minimumSpeedLimit;
  r.finishLineTransformData = ToPoint(race.finishLineTransformData);
  for (const auto& c : race.checkpoints) r.checkpoints.push_back(ToPoint(c));
  for (const auto& o : race.opponentSpawnPoints) {
    contracts::RaceOpponent opponent;
    opponent.opponentStartPosition = ToPoint(o.opponentStartPosition);
    opponent.vehicleId = o.opponentVehicle.vehicleId;
    opponent.opponentPower = o.opponentPower;
    // The driver's tuning travels as its asset key and is not loaded here;
    // KitRaceVehicle::AddComputerDriverAsync takes such a key.
    opponent.vehicleAIData = o.vehicleAIData.AssetGUID();
    // Opponents keep the order they have in the level content.
    r.opponentSpawnPoints.push_back(std::move(opponent));
  }
  r.minScoreTarget = race.minScoreTarget;
  return out;
}

// The multipliers are only carried over here, not applied to anything.
contracts::RaceEconomyData ToRaceEconomy(const core::economy::PrototypeGameEconomyData& economy) {
  contracts::RaceEconomyData out;
  out._distanceTraveledMultiplier = economy.distanceTraveledMultiplier();
  out._secondsPassedInHighSpeedMultiplier = economy.secondsPassedInHighSpeedMultiplier();
  out._totalOvertakesMultiplier = economy.totalOvertakesMultiplier();
  out._maxOvertakeComboMultiplier = economy.maxOvertakeComboMultiplier();
  // Rewards keep their sheet keys but become floats, which hold whole numbers exactly only up to
  // 16,777,216.
  for (const auto& [key, coins] : economy.levelRewards()) out._levelRewards[key] = static_cast<float>(coins);
  return out;
}

void SavedRecordsForRace::AddCoins(int amount) { Storage::GetData<core::records::CurrencyData>().AddCoins(amount); }

int SavedRecordsForRace::LevelLoopCount() const {
  return Storage::GetData<core::records::LevelLocalData>().levelLoopCount;
}

int SavedRecordsForRace::TotalCompletedLevelBeforeLoop() const {
  return Storage::GetData<core::records::LevelLocalData>().totalCompletedLevelBeforeLoop;
}

void SavedRecordsForRace::AddLoop(int completedLevels) {
  // Must stay a reference, or the two additions would change a copy and be lost. With 1 loop and
  // 10 levels stored, AddLoop(12) leaves 2 loops and 22 levels.
  auto& level = Storage::GetData<core::records::LevelLocalData>();
  level.levelLoopCount += 1;
  level.totalCompletedLevelBeforeLoop += completedLevels;
}

// Whether a lower level may replace a higher one is up to the record's own SetMaxLevel, not
// decided here.
void SavedRecordsForRace::SetMaxLevel(const std::string& seriesName, int seriesIndex, int levelIndex) {
  Storage::GetData<core::records::LevelLocalData>().SetMaxLevel(seriesName, seriesIndex, levelIndex);
}

std::string SavedRecordsForRace::ControllerTypeName() const {
  // Handed over as text, so the race's interface does not depend on the vehicle's controller
  // enumeration.
  return vehicle::inputtypes::ToString(Storage::GetData<core::records::VehicleControlData>().currentController);
}

bool SavedRecordsForRace::EnableAssist() const {
  return Storage::GetData<core::records::VehicleControlData>().enableAssist;
}

std::string SavedRecordsForRace::LastSelectedVehicleId() const {
  return Storage::GetData<core::records::UserData>().lastSelectedVehicleId;
}

float SavedRecordsForRace::SoundVolume() const {
  return Storage::GetData<core::records::LocalSettingsData>().soundVolume;
}

}  // namespace race::wiring
