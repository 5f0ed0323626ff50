#pragma once

namespace vehicle::behaviours {

// Registers this library's classes that content names by type; safe to call more than once.
void RegisterBehavioursTypes();

}  // namespace vehicle::behaviours
