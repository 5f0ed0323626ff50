#pragma once

namespace core::level {

// Registers the level, map and race-series assets and the overridable marker with the type
// registry. Safe to call more than once.
void RegisterLevelTypes();

}  // namespace core::level
