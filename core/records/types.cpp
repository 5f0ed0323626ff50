#include "core/records/types.h"

#include "core/level/types.h"
#include "core/vehicles/types.h"
#include "devtools/economy/types.h"

namespace core::records {

void RegisterRecordsTypes() {
  core::vehicles::RegisterVehiclesTypes();
  core::level::RegisterLevelTypes();
  devtools::economy::RegisterEconomyTypes();
}

}  // namespace core::records
