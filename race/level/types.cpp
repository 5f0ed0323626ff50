#include "race/level/types.h"

namespace race::level {

// The level race is made by the level scope, not from content: nothing to register by name.
void RegisterLevelRaceTypes() {}

}  // namespace race::level
