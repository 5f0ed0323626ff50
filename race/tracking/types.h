#pragma once

namespace race::tracking {

void RegisterTrackingTypes();

}  // namespace race::tracking
