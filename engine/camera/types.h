#pragma once

namespace engine::camera {

// Registers this library's classes that content names by type; safe to call more than once.
void RegisterCameraTypes();

}  // namespace engine::camera
