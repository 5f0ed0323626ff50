#pragma once

namespace engine::ui {

// Registers the interface's content types (widgets, layout, sequences) by name; safe to call
// more than once.
void RegisterUiTypes();

}  // namespace engine::ui
