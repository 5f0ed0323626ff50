#pragma once

namespace race::wiring {

void RegisterWiringTypes();

}  // namespace race::wiring
