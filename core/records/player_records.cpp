/*
 * Asks the store for each record in turn and drops the returned references, because the loading
 * itself, with the defaults a first run stores, is the wanted effect.
 */
#include "core/records/player_records.h"

#include "core/records/currency_data.h"
#include "core/records/level_local_data.h"
#include "core/records/local_settings_data.h"
#include "core/records/user_data.h"
#include "core/records/vehicle_control_data.h"
#include "foundation/localdata/storage.h"

namespace core::records {

void LoadPlayerRecords() {
  using foundation::localdata::Storage;
  Storage::GetData<UserData>();
  Storage::GetData<LevelLocalData>();
  Storage::GetData<VehicleControlData>();
  Storage::GetData<CurrencyData>();
  Storage::GetData<LocalSettingsData>();
}

}  // namespace core::records
