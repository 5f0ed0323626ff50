#pragma once
#include <string>
#include <vector>

#include "engine/core/type_name.h"
#include "foundation/localdata/local_data_base.h"
#include "foundation/utilities/date_time.h"

namespace core::records {

// The player's cars and account: owned and selected cars, in unlock order.
class UserData : public foundation::localdata::LocalDataBase<UserData> {
 public:
  std::vector<std::string> ownedVehicleIds;
  std::string lastSelectedVehicleId;
  std::string lastHoveredVehicleForDebug;
  bool isLevelLoopActive = false;  // stored only
  std::string accountCreationDateString;

  [[nodiscard]] std::string PrefsKey() const override { return "UserData"; }
  // Selects an owned car of the catalogue and saves; a car not owned is refused with a log line.
  void SelectVehicle(const std::string& id);
  // Adds a catalogue car to the owned ones, reports the dearest owned car ("max_car") and saves.
  void UnlockVehicle(const std::string& id);
  // UnlockVehicle without the save: false (logged) for a car not in the catalogue or owned.
  bool AddOwnedVehicle(const std::string& id);
  // Sets the account creation time to now and saves.
  void ResetAccountCreationDate();
  // The account creation time. An empty text is set to now first (saved); so is one that does
  // not read as a date, with a log line, so the next run reads the new one.
  foundation::utilities::DateTime AccountCreationDate();
  // First run: the catalogue's first car, owned and selected; now as the creation time.
  void SetDefaultData(UserData& data) override;

  // The current universal time in the round-trip form ("2026-12-30T10:20:08.1234567Z").
  static std::string NowRoundTrip();

  template <class V>
  void VisitFields(V& v) {
    v("ownedVehicleIds", ownedVehicleIds);
    v("lastSelectedVehicleId", lastSelectedVehicleId);
    v("lastHoveredVehicleForDebug", lastHoveredVehicleForDebug);
    v("isLevelLoopActive", isLevelLoopActive);
    v("accountCreationDateString", accountCreationDateString);
  }
};

}  // namespace core::records

ENGINE_TYPE_NAME(core::records::UserData, "Core.Records.UserData");
