#include "race/wiring/types.h"

namespace race::wiring {

// The adapters are plain classes made by the level scope.
void RegisterWiringTypes() {}

}  // namespace race::wiring
