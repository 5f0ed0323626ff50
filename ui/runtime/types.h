#pragma once

namespace ui::runtime {

// Registers this library's content classes (idempotent).
void RegisterRuntimeTypes();

}  // namespace ui::runtime
