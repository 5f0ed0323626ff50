#pragma once

namespace vehicle::input {

// Registers this library's classes that content names by type; safe to call more than once.
void RegisterInputTypes();

}  // namespace vehicle::input
