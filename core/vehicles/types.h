#pragma once

namespace core::vehicles {

// Registers this library's classes that content names by type; safe to call more than once.
void RegisterVehiclesTypes();

}  // namespace core::vehicles
