#pragma once

namespace core::economy {

// Registers the economy asset with the type registry. Safe to call more than once.
void RegisterEconomyTypes();

}  // namespace core::economy
