#pragma once

namespace race::level {

void RegisterLevelRaceTypes();

}  // namespace race::level
