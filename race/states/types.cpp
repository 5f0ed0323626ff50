#include "race/states/types.h"

#include "race/contracts/types.h"
#include "race/modes/types.h"
#include "race/tracking/types.h"

namespace race::states {

// The race's libraries make their objects in code; one call registers them all for the game.
void RegisterStatesTypes() {
  contracts::RegisterContractsTypes();
  tracking::RegisterTrackingTypes();
  modes::RegisterModesTypes();
}

}  // namespace race::states
