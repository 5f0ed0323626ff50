#pragma once

namespace foundation::presets {

// Registers this library's classes that content names by type; safe to call more than once.
void RegisterPresetsTypes();

}  // namespace foundation::presets
