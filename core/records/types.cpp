/*
 * Passes registration on to the vehicle, level and economy modules and registers nothing of its
 * own.
 */
#include "core/records/types.h"

#include "core/level/types.h"
#include "core/vehicles/types.h"
#include "core/economy/types.h"

namespace core::records {

void RegisterRecordsTypes() {
  core::vehicles::RegisterVehiclesTypes();
  core::level::RegisterLevelTypes();
  core::economy::RegisterEconomyTypes();
}

}  // namespace core::records
