#pragma once

namespace race::modes {

void RegisterModesTypes();

}  // namespace race::modes
