#pragma once

namespace traffic::vehicles {

// Registers the traffic car and its behaviours with the type registry; safe to call more than once.
void RegisterTrafficVehiclesTypes();

}  // namespace traffic::vehicles
