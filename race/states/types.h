#pragma once

namespace race::states {

void RegisterStatesTypes();

}  // namespace race::states
