#pragma once

namespace race::contracts {

// The race records have no content types of their own; kept for the game's registration list.
void RegisterContractsTypes();

}  // namespace race::contracts
