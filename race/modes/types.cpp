#include "race/modes/types.h"

namespace race::modes {

// The modes are made by RaceModeFactory, not by content.
void RegisterModesTypes() {}

}  // namespace race::modes
