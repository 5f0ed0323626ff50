#pragma once

namespace ui::common {

// Registers this library's content classes (idempotent).
void RegisterCommonTypes();

}  // namespace ui::common
