#pragma once

namespace game::startup {

// Registers the scopes and start-up components with the type registry. Safe to call more than once.
void RegisterStartupTypes();

}  // namespace game::startup
