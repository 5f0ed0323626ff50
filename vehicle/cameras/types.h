#pragma once

namespace vehicle::cameras {

// Registers this library's classes that content names by type; safe to call more than once.
void RegisterCamerasTypes();

}  // namespace vehicle::cameras
