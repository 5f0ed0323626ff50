#pragma once

namespace traffic::roads {

// Registers this library's classes that content names by type; safe to call more than once.
void RegisterRoadsTypes();

}  // namespace traffic::roads
