#pragma once

namespace foundation::loader {

// Registers this library's classes that content names by type; safe to call more than once.
void RegisterLoaderTypes();

}  // namespace foundation::loader
