#pragma once

namespace core::scenes {

// Registers the additive scene holder with the type registry. Safe to call more than once.
void RegisterScenesTypes();

}  // namespace core::scenes
