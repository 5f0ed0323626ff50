#pragma once

namespace ui::widgets {

// Registers this library's content classes (idempotent).
void RegisterWidgetsTypes();

}  // namespace ui::widgets
