#pragma once

namespace ui::garage {

// Registers this library's content classes (idempotent).
void RegisterGarageTypes();

}  // namespace ui::garage
