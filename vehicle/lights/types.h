#pragma once

namespace vehicle::lights {

// Registers the lamp components with the type registry; safe to call more than once.
void RegisterLightsTypes();

}  // namespace vehicle::lights
