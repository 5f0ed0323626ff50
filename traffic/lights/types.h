#pragma once

namespace traffic::lights {

// Registers the lamp components with the type registry; safe to call more than once.
void RegisterLightsTypes();

}  // namespace traffic::lights
