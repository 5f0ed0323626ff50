#pragma once

namespace foundation::behaviours {

// Registers this library's classes that content names by type; safe to call more than once.
void RegisterBehavioursTypes();

}  // namespace foundation::behaviours
