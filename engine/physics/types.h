#pragma once

namespace engine::physics {

// Registers the physics components with the type registry so prefab and scene files can name
// them. Safe to call more than once.
void RegisterPhysicsTypes();

}  // namespace engine::physics
