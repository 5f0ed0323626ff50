#pragma once

namespace devtools::economy {

// Registers the economy asset with the type registry. Safe to call more than once.
void RegisterEconomyTypes();

}  // namespace devtools::economy
