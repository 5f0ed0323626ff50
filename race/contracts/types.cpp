/*
 * Supplies an empty registration function, so calling it changes nothing.
 */
#include "race/contracts/types.h"

namespace race::contracts {

void RegisterContractsTypes() {}

}  // namespace race::contracts
