#pragma once

namespace services::native {

// Registers the native-plugin classes that content names (idempotent).
void RegisterNativeTypes();

}  // namespace services::native
