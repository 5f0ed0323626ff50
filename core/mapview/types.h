#pragma once

namespace core::mapview {

// Registers this library's classes that content names by type; safe to call more than once.
void RegisterMapViewTypes();

}  // namespace core::mapview
