#pragma once

namespace ui::screens {

// Registers this library's content classes (idempotent).
void RegisterScreensTypes();

}  // namespace ui::screens
