/*
 * Keeps the player's owned cars, selected car and account creation time. A car id goes through the
 * catalogue first, and the config's own vehicleId is then compared and stored, not the caller's
 * text. Selection needs the car in ownedVehicleIds, so a car has to be unlocked before it is
 * selected. AddOwnedVehicle leaves saving to its caller, which lets a purchase write the car
 * together with the coins.
 */
#include "core/records/user_data.h"

#include <algorithm>
#include <chrono>

#include "core/records/record_services.h"
#include "core/vehicles/vehicle_data_container.h"
#include "core/economy/prototype_game_economy_data.h"
#include "engine/core/log.h"
#include "foundation/utilities/date_time.h"

namespace core::records {

using core::vehicles::VehicleConfig;
using core::vehicles::VehicleDataContainer;

namespace {
VehicleConfig* Lookup(const std::string& id) {
  VehicleDataContainer* catalogue = VehicleDataContainer::Instance();
  return catalogue ? catalogue->GetVehicleConfig(id) : nullptr;
}

bool Owns(const UserData& data, const std::string& id) {
  return std::find(data.ownedVehicleIds.begin(), data.ownedVehicleIds.end(), id) != data.ownedVehicleIds.end();
}
}  // namespace

namespace {
foundation::utilities::DateTime NowUtc() {
  using namespace std::chrono;
  const auto sinceEpoch = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
  // One tick is 100 ns, so a microsecond is 10 ticks: 1.5 s after the epoch is 1,500,000
  // microseconds and adds 15,000,000 ticks.
  return foundation::utilities::DateTime(foundation::utilities::DateTime::UnixEpochTicks + sinceEpoch * 10,
                                         foundation::utilities::DateTimeKind::Utc);
}
}  // namespace

std::string UserData::NowRoundTrip() { return NowUtc().ToRoundTripString(); }

void UserData::SelectVehicle(const std::string& id) {
  const VehicleConfig* config = Lookup(id);
  // An id the catalogue does not know leaves the selection as it was, with no log line and no
  // save.
  if (!config) return;
  if (!Owns(*this, config->vehicleId)) {
    engine::Debug::LogError("Vehicle must be unlocked to be selected");
    return;
  }
  lastSelectedVehicleId = config->vehicleId;
  SaveData(true);
}

bool UserData::AddOwnedVehicle(const std::string& id) {
  const VehicleConfig* config = Lookup(id);
  if (!config) return false;
  if (Owns(*this, config->vehicleId)) {
    engine::Debug::LogError("Vehicle is already unlocked");
    return false;
  }
  ownedVehicleIds.push_back(config->vehicleId);
  // Starts below zero so that a free car can still win. The strict comparison keeps the earlier
  // unlocked of two equal prices: with 0, 500 and 500 the second car is reported. Cars without a
  // price are skipped, and if none has one the id stays empty.
  long long bestPrice = -1;
  std::string bestId;
  if (auto* economy = core::economy::PrototypeGameEconomyData::Instance()) {
    for (const std::string& owned : ownedVehicleIds)
      if (const int* price = economy->vehiclePrices().Find(owned); price && *price > bestPrice) {
        bestPrice = *price;
        bestId = owned;
      }
  }
  ReportUserProperty("max_car", bestId);
  return true;
}

void UserData::UnlockVehicle(const std::string& id) {
  if (AddOwnedVehicle(id)) SaveData(true);
}

void UserData::ResetAccountCreationDate() {
  accountCreationDateString = NowRoundTrip();
  SaveData(true);
}

foundation::utilities::DateTime UserData::AccountCreationDate() {
  foundation::utilities::DateTime created;
  if (foundation::utilities::DateTime::TryParseRoundTrip(accountCreationDateString, created)) return created;
  // Sent as 0 and kept as it was, an unreadable date would be wrong on every later run too.
  if (!accountCreationDateString.empty())
    engine::Debug::LogError(engine::LogTag{"UserData"},
                            "The account creation date could not be read; it is set to now");
  // One clock reading serves both the stored text and the result, so this call and later ones
  // agree.
  const foundation::utilities::DateTime now = NowUtc();
  accountCreationDateString = now.ToRoundTripString();
  SaveData(true);
  return now;
}

void UserData::SetDefaultData(UserData& data) {
  data.isLevelLoopActive = false;
  data.accountCreationDateString = NowRoundTrip();
  // Emptied first, so that the unlock below is not refused as a duplicate when the record already
  // holds cars.
  data.ownedVehicleIds.clear();
  VehicleDataContainer* catalogue = VehicleDataContainer::Instance();
  const VehicleConfig* first = nullptr;
  if (catalogue)
    for (const auto& config : catalogue->DataList())
      if (config) {
        first = config.get();
        break;
      }
  // Without a car the record starts empty rather than failing the first run; the dearest owned
  // car is then none, and is reported as such.
  if (!first) {
    engine::Debug::LogError(engine::LogTag{"UserData"},
                            "The vehicle catalogue is empty or missing; the player starts without a car");
    ReportUserProperty("max_car", "");
    return;
  }
  data.UnlockVehicle(first->vehicleId);
  data.SelectVehicle(first->vehicleId);
}

}  // namespace core::records
