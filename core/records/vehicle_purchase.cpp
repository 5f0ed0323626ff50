/*
 * Sells a car by changing two records as one step. The checks come first, then both records change
 * in memory, and a single SaveTogether decides whether the change stays or is rolled back.
 * Ownership is checked before the balance, so an owned car the player could not afford gives
 * AlreadyOwned.
 */
#include "core/records/vehicle_purchase.h"

#include <algorithm>

#include "core/records/currency_data.h"
#include "core/records/record_services.h"
#include "core/records/user_data.h"
#include "core/vehicles/vehicle_data_container.h"
#include "engine/core/log.h"
#include "foundation/localdata/storage.h"

namespace core::records {

using foundation::localdata::Storage;

VehiclePurchaseResult TryBuyVehicle(const std::string& vehicleId, int price) {
  auto* catalogue = core::vehicles::VehicleDataContainer::Instance();
  if (!catalogue || !catalogue->GetVehicleConfig(vehicleId)) return VehiclePurchaseResult::UnknownVehicle;
  // A negative price would pass the balance check below, and subtracting it would add coins.
  if (price < 0) {
    engine::Debug::LogError(engine::LogTag{"CurrencyData"}, "Cannot spend a negative amount: " + std::to_string(price));
    return VehiclePurchaseResult::NotEnoughCoins;
  }
  CurrencyData& currency = Storage::GetData<CurrencyData>();
  UserData& user = Storage::GetData<UserData>();
  const auto& owned = user.ownedVehicleIds;
  if (std::find(owned.begin(), owned.end(), vehicleId) != owned.end()) return VehiclePurchaseResult::AlreadyOwned;
  if (currency.CoinCurrencyAmount < price) return VehiclePurchaseResult::NotEnoughCoins;

  const int coinsBefore = currency.CoinCurrencyAmount;
  const std::vector<std::string> ownedBefore = user.ownedVehicleIds;
  currency.CoinCurrencyAmount -= price;
  // AddOwnedVehicle is used because it does not save; UnlockVehicle would write the car before the
  // coins. It compares the catalogue's id, so it can still refuse here, and the coins are then put
  // back.
  if (!user.AddOwnedVehicle(vehicleId)) {
    currency.CoinCurrencyAmount = coinsBefore;
    return VehiclePurchaseResult::AlreadyOwned;
  }
  if (!foundation::localdata::SaveTogether(user, currency)) {
    currency.CoinCurrencyAmount = coinsBefore;
    user.ownedVehicleIds = ownedBefore;
    // The store holds the new texts until its next flush: put the old ones back.
    currency.StageData();
    user.StageData();
    return VehiclePurchaseResult::NotSaved;
  }
  ReportUserProperty("current_currency", std::to_string(currency.CoinCurrencyAmount));
  // Raised after the save has succeeded, so listeners do not react to a purchase that is then
  // undone.
  if (!user.OnDataUpdated.Empty()) user.OnDataUpdated.Invoke();
  return VehiclePurchaseResult::Bought;
}

}  // namespace core::records
