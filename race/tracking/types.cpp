#include "race/tracking/types.h"

namespace race::tracking {

// The trackers and triggers are made by the race, not by content.
void RegisterTrackingTypes() {}

}  // namespace race::tracking
