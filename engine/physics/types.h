#pragma once

namespace engine::physics {

// Registers this library's classes that content names by type; safe to call more than once.
void RegisterPhysicsTypes();

}  // namespace engine::physics
