#pragma once

namespace foundation::scriptable {

// Registers this library's classes that content names by type; safe to call more than once.
void RegisterScriptableTypes();

}  // namespace foundation::scriptable
