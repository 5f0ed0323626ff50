#pragma once

namespace vehicle::gameplaycamera {

// Registers the gameplay camera for content that names it by type; safe to call more than once.
void RegisterGameplayCameraTypes();

}  // namespace vehicle::gameplaycamera
