#pragma once
#include <string>

#include "engine/core/type_name.h"
#include "foundation/scriptable/serializable_dictionary.h"
#include "foundation/sheets/sheetable.h"
#include "foundation/utilities/singleton_data_asset.h"

namespace core::economy {

// Vehicle id to price in coins.
class VehiclePriceDictionary : public foundation::scriptable::SerializableDictionary<std::string, int> {};
// Level number (index in its series + 1, plus the loop start once looping) to reward in coins.
class LevelRewardDictionary : public foundation::scriptable::SerializableDictionary<int, int> {};

// The game's economy numbers: car prices, level rewards and the end-of-race reward multipliers.
// The built-in resource "PrototypeGameEconomyData"; its two tables trade with a spreadsheet.
class PrototypeGameEconomyData : public foundation::utilities::SingletonDataAsset<PrototypeGameEconomyData>,
                                 public foundation::sheets::ISheetable {
 public:
  static constexpr const char* VehiclePricesKey = "VehiclePrices";
  static constexpr const char* LevelsRewardsKey = "LevelsRewards";

  [[nodiscard]] const VehiclePriceDictionary& vehiclePrices() const { return _vehiclePrices; }
  [[nodiscard]] const LevelRewardDictionary& levelRewards() const { return _levelRewards; }
  [[nodiscard]] float totalOvertakesMultiplier() const { return _totalOvertakesMultiplier; }
  [[nodiscard]] float distanceTraveledMultiplier() const { return _distanceTraveledMultiplier; }
  [[nodiscard]] float maxOvertakeComboMultiplier() const { return _maxOvertakeComboMultiplier; }
  [[nodiscard]] float secondsPassedInHighSpeedMultiplier() const { return _secondsPassedInHighSpeedMultiplier; }

  // The two tables as pages "VehiclePrices" (VehicleID, Price) and "LevelsRewards"
  // (LevelNumber, Reward), rows in stored order.
  [[nodiscard]] foundation::sheets::CSVBulkData GenerateCSV() override;
  // Replaces each table whose page is present. A reward cell that is not a number counts as 0; a
  // price cell that is not a number is logged and leaves its car without a price (a car without
  // a price cannot be bought).
  void ApplyCSV(const foundation::sheets::CSVBulkData& data) override;

  // Authoring and tests fill the tables in code.
  VehiclePriceDictionary& MutableVehiclePrices() { return _vehiclePrices; }
  LevelRewardDictionary& MutableLevelRewards() { return _levelRewards; }

  template <class V>
  void VisitFields(V& v) {
    v("_vehiclePrices", _vehiclePrices);
    v("_levelRewards", _levelRewards);
    v("_totalOvertakesMultiplier", _totalOvertakesMultiplier);
    v("_distanceTraveledMultiplier", _distanceTraveledMultiplier);
    v("_maxOvertakeComboMultiplier", _maxOvertakeComboMultiplier);
    v("_secondsPassedInHighSpeedMultiplier", _secondsPassedInHighSpeedMultiplier);
  }

 private:
  VehiclePriceDictionary _vehiclePrices;
  LevelRewardDictionary _levelRewards;
  float _totalOvertakesMultiplier = 2.0f;
  float _distanceTraveledMultiplier = 2.0f;
  float _maxOvertakeComboMultiplier = 2.0f;
  float _secondsPassedInHighSpeedMultiplier = 2.0f;
};

}  // namespace core::economy

ENGINE_TYPE_NAME(core::economy::PrototypeGameEconomyData, "Devtools.Economy.PrototypeGameEconomyData");
