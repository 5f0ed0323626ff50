#pragma once

namespace vehicle::detection {

// Registers this library's classes that content names by type; safe to call more than once.
void RegisterDetectionTypes();

}  // namespace vehicle::detection
