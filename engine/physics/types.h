#pragma once

namespace engine::physics {

// Registers this library's classes that content names by type (bodies and colliders); safe to
// call more than once.
void RegisterPhysicsTypes();

}  // namespace engine::physics
