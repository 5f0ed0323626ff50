#include "core/records/types.h"

#include "core/level/types.h"
#include "devtools/economy/types.h"

namespace core::records {

void RegisterRecordsTypes() {
  core::level::RegisterLevelTypes();
  devtools::economy::RegisterEconomyTypes();
}

}  // namespace core::records
