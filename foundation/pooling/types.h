#pragma once

namespace foundation::pooling {

// Registers this library's classes that content names by type; safe to call more than once.
void RegisterPoolingTypes();

}  // namespace foundation::pooling
